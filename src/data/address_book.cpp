/*
 * Keeps each counter's number and panel text in step, bounds-checks access to the fixed record
 * array, and sets or clears the pending joint name.
 */
#include "data/address_book.h"

#include "text/number_text.h"

#include <stdexcept>

namespace varnel {

void Counter::setPlain(int value) {
    m_set = true;
    m_value = value;
    m_text = PlainNumberText(value);
}

void Counter::setSignPlace(int value) {
    m_set = true;
    m_value = value;
    m_text = SignPlaceText(value);
}

void Counter::unset() {
    m_set = false;
    m_value = 0;
    m_text.clear();
}

AddressRecord& AddressBook::entry(int index) {
    // Tested before the cast, because -1, the current index while NowCount is unset, would become
    // a huge offset.
    if (!isEntryIndex(index))
        throw std::out_of_range("address book index " + std::to_string(index));
    return m_records[size_t(index)];
}

const AddressRecord& AddressBook::entry(int index) const {
    if (!isEntryIndex(index))
        throw std::out_of_range("address book index " + std::to_string(index));
    return m_records[size_t(index)];
}

bool AddressBook::hasCurrentRecord() const {
    int index = currentIndex();
    // With RecordCount 3, record number 3 gives index 2 and passes, while 4 gives 3 and fails; an
    // unset RecordCount reads as 0, so nothing passes.
    return NowCount.isSet() && index >= 0 && index < RecordCount.value() && isEntryIndex(index);
}

void AddressBook::setSimpleJointName(std::u32string_view typed) {
    if (Trim(typed).empty()) {
        KaniRenmeiText.clear();
        KaniRenmeiFlag.clear();
        return;
    }
    // Leading blanks stay, since they can indent a joint name to the given name's level.
    KaniRenmeiText = RTrim(typed);
    KaniRenmeiFlag = kKaniRenmeiOn;
}

} // namespace varnel
