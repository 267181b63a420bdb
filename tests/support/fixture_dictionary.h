// The dictionary made at build time from tests/fixtures/postcode, loaded once for the tests that read it.
#pragma once

#include "postcode/postcode_dictionary.h"

#include <stdexcept>

namespace varnel::testing_support {

inline const PostcodeDictionary& FixtureDictionary() {
    static const PostcodeDictionary dictionary = [] {
        PostcodeDictionary d;
        if (d.load(VARNEL_POSTCODE_FIXTURE) != PostcodeDictionary::LoadStatus::Loaded)
            throw std::runtime_error("cannot load " VARNEL_POSTCODE_FIXTURE);
        return d;
    }();
    return dictionary;
}

} // namespace varnel::testing_support
