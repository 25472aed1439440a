/*
 * Shows at most one error box at a time: Report opens the box when none is open and otherwise
 * rewrites its text with a repeat count. The onClosed callback captures this, so the report must
 * outlive any box it opened.
 */
#include "platform/errorreport.h"

namespace orvessa {

StandardErrorReport::StandardErrorReport(ErrorBox& box, std::string caption)
    : box_(box), caption_(std::move(caption)) {}

void StandardErrorReport::Report(const std::string& text) {
    if (open_) {
        ++repeats_;
        box_.ChangeText(FoldedText(text, repeats_));
        return;
    }
    open_ = true;
    repeats_ = 0;
    box_.Open(caption_, text, [this] { open_ = false; });
}

std::string StandardErrorReport::FoldedText(const std::string& text, int repeats) {
    const char* times = repeats == 1 ? " more time" : " more times";
    return text + "\n\n(Reported " + std::to_string(repeats) + times +
           " while this message was open; the latest report is shown.)";
}

}  // namespace orvessa
