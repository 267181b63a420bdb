/*
 * Settles, before any record is read, which kind and which text a list is read with. It judges the
 * list's shape first and puts at most one question about it, then may ask about a title row; each
 * answer changes the ListToRead that is handed back. Cancelling the shape question returns
 * nothing, while declining the title-row question just keeps the first line.
 */
#include "check/opening_questions.h"

#include "check/list_shape.h"
#include "data/address_book.h"
#include "host/host.h"
#include "settings/settings.h"

namespace varnel {

std::optional<ListToRead> AskBeforeReading(std::u32string_view text, std::u32string_view kind, const Settings& settings,
                                           Host& host) {
    ListToRead list{std::u32string(kind), std::u32string(TextToRead(text, kind, settings)),
                    ReadsRecordPerLine(kind, settings)};

    // The rows of an export under its header are records whatever their length.
    const LayoutFinding layout =
        list.recordPerLine ? LayoutFinding{} : FindLayout(list.text, kind, settings.InportCols);
    if (layout.fitsKojin) {
        switch (host.askThreeButtons(LayoutQuestion(layout), kOpenAsKojinButton, kOpenAsChosenButton, kCancelButton)) {
        case 0:
            list.kind = file_kind::Kojin;
            // An import's header was dropped by its own settings; read as 個人標準 the list is whole again.
            list.text = text;
            list.recordPerLine = false;
            break;
        case 1:
            break;
        default:
            return std::nullopt;
        }
    } else if (CallsForImport(layout)) {
        switch (
            host.askThreeButtons(LayoutQuestion(layout), kToImportSettingsButton, kOpenAsChosenButton, kCancelButton)) {
        case 0:
            list.toImportSettings = true;
            return list;
        case 1:
            break;
        default:
            return std::nullopt;
        }
    } else if (layout.wrong && !host.askOkCancel(LayoutQuestion(layout))) {
        return std::nullopt;
    }

    // Tests the kind just settled, not the one passed in: an import taken as 個人標準 has its full
    // text back, so its first line may still be asked about.
    const bool headerSkipped = list.kind == file_kind::Inport && settings.InportHeader == U"Y";
    if (!headerSkipped && LooksLikeHeaderRow(list.text, list.kind, settings.InportCols) &&
        host.askOkCancel(kHeaderRowQuestion)) {
        list.text = WithoutFirstLine(list.text);
        list.recordPerLine = list.kind == file_kind::Inport;
    }
    return list;
}

} // namespace varnel
