// Web-page items: an Internet shortcut's page in the browser, its completion and failure, and
// the slow scroll.
#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/config/internetshortcut.h"

namespace orvessa {

void TMainFrm::WebPageEntry(const std::string& path) {
    VideoPanel->Hide();
    WebBrowser1->Navigate(keys::kBlankPage);
    const Bounds window = MainFrm.GetBounds();
    WebBrowser1->SetBounds({0, 0, window.width, window.height});
    WebBrowser1->Show();
    NextImageTimer->SetEnabled(false);
    WebBrowser1->Navigate(InternetShortcutAddress(path, keys::kBlankPage));
}

void TMainFrm::WebBrowser1DocumentComplete() {
    WebBrowser1->SetBodyStyle("borderStyle", "none");
    WebBrowser1->SetBodyStyle("maxWidth", "100%");
    WebBrowser1->SetBodyProperty("scroll", "no");
    WebBrowser1->SetBodyStyle("overflowX", "hidden");
    WebBrowser1->SetBodyStyle("overflowY", "hidden");
    // Already on after an earlier completion: the countdown is not restarted.
    NextImageTimer->SetEnabled(true);
    if (ConfigIni->ReadBool(keys::kMain, keys::kScrollWebpage, false)) {
        WBScroll->SetEnabled(true);
    }
}

void TMainFrm::WebBrowser1NavigateError() {
    NextImageTimer->SetEnabled(true);
}

void TMainFrm::WBScrollTimer() {
    WebBrowser1->ScrollBy(
        0, ConfigIni->ReadInteger(keys::kMain, keys::kScrollSpeed, keys::kDefaultScrollSpeed));
}

}  // namespace orvessa
