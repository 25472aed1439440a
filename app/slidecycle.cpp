// The slide tick: picks the next entry and shows it with the means its extension calls for.
#include <algorithm>
#include <optional>

#include "app/boardtexts.h"
#include "app/mainfrm.h"
#include "platform/drive.h"
#include "platform/fileexists.h"

namespace orvessa {

namespace {

enum class EntryKind { Presentation, Video, WebPage };

struct Dispatch {
    const char* extension;
    EntryKind kind;
};

// After the picture extensions, tested from top to bottom; comparisons are exact on the
// upper-cased extension.
constexpr Dispatch kDispatchTable[] = {
    {".PPT", EntryKind::Presentation}, {".PPTX", EntryKind::Presentation},
    {".PPS", EntryKind::Presentation}, {".AVI", EntryKind::Video},
    {".MPG", EntryKind::Video},        {".MPEG", EntryKind::Video},
    {".MP4", EntryKind::Video},        {".URL", EntryKind::WebPage},
};

// From the last dot to the end, dot included; ASCII letters upper-cased.
std::string UpperExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return "";
    }
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return extension;
}

const Dispatch* FindDispatch(const std::string& extension) {
    for (const Dispatch& row : kDispatchTable) {
        if (extension == row.extension) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

void TMainFrm::NextImageTimerTimer() {
    // A board that is closing or ending shows nothing more (see Guarded).
    if (application_.Terminated()) {
        return;
    }
    try {
        // The timer is switched off first so that a tick never starts inside itself.
        NextImageTimer->SetEnabled(false);
        WBScroll->SetEnabled(false);
        if (PlaylistMode && !playlistOpened_) {
            return;
        }
        if (KeepAwake) {
            services_.systemCritical.SetIsCritical(true);
        }
        if (PollDrive) {
            PollSourceDrive();
            // The wait handles messages: a control file may have closed the board meanwhile.
            if (application_.Terminated()) {
                return;
            }
        }
        if (ConfigIni->ReadBool(keys::kMainLower, keys::kForceFocus, false)) {
            application_.BringToFront();
        }
        MainFrm.SetFocus();
        if (ShowEmptyListing()) {
            return;
        }
        Image1->Show();
        NoFilesLabel->Hide();
        ++FileIndex;
        if (FileIndex >= FileListBox.Count()) {
            FileIndex = 0;
        }
        if (PlaylistMode && !SelectPlaylistItem()) {
            return;
        }
        const std::string folderText = filepath->Text();
        if (ShowFileNames) {
            NoFilesLabel->SetText(folderText + FileListBox.Item(FileIndex));
            NoFilesLabel->Show();
        } else {
            NoFilesLabel->Hide();
        }
        ShowCurrentEntry();
    } catch (const std::exception& error) {
        HandleTickError(error);
    }
}

void TMainFrm::PollSourceDrive() {
    // The drive reaches the shell as its own argument, never as part of the script.
    using wexutil::QuoteArgument;
    const std::string parameters =
        QuoteArgument("-c") + " " + QuoteArgument("[ -z \"$1\" ] || cd -- \"$1\"") + " " +
        QuoteArgument("sh") + " " + QuoteArgument(DriveOfFolder(filepath->Text()));
    WexUtil.ExecuteFileWait("/bin/sh", parameters, ".", false);
}

bool TMainFrm::ShowEmptyListing() {
    if (FileListBox.Count() >= 1) {
        return false;
    }
    Image1->Hide();
    NoFilesLabel->SetText(texts::kNoPictureFilesBefore + filepath->Text() +
                          texts::kNoPictureFilesAfter);
    NoFilesLabel->Show();
    return true;
}

void TMainFrm::ShowCurrentEntry() {
    // Waiting messages are handled once the entry has been started, also when it failed.
    try {
        const std::string entry = FileListBox.Item(FileIndex);
        ShowEntry(entry);
        OverlayStep();
        if (PlaylistMode) {
            ++PlaylistItem;
        }
    } catch (...) {
        application_.ProcessMessages();
        throw;
    }
    application_.ProcessMessages();
}

void TMainFrm::ShowEntry(const std::string& entry) {
    const std::string path = filepath->Text() + entry;
    if (!FileExists(path)) {
        NextImageTimer->SetEnabled(true);
        return;
    }
    const std::string extension = UpperExtension(entry);
    if (const std::optional<PictureFormat> format = PictureFormatForExtension(extension)) {
        WebBrowser1->Hide();
        VideoPanel->Hide();
        Image1->LoadPicture(path, *format);
        NextImageTimer->SetEnabled(true);
        return;
    }
    const Dispatch* dispatch = FindDispatch(extension);
    if (dispatch == nullptr) {
        NoFilesLabel->SetText(texts::kUnsupportedFile + path);
        NoFilesLabel->Show();
        NextImageTimer->SetEnabled(true);
        return;
    }
    switch (dispatch->kind) {
        case EntryKind::Presentation:
            PresentationEntry(path);
            break;
        case EntryKind::Video:
            VideoEntry(path);
            break;
        case EntryKind::WebPage:
            WebPageEntry(path);
            break;
    }
}

void TMainFrm::OverlayStep() {
    // Outside playlist mode, and for an item without an existing rich-text file, the overlay
    // is only hidden; the presenter is asked only when there is text to lay over the item.
    if (!PlaylistMode) {
        TransparentRichEdit1->Hide();
        return;
    }
    const std::string richText = PlaylistIni->ReadString(
        keys::kPlaylistItemPrefix + std::to_string(PlaylistItem), keys::kAddRichText, "");
    if (richText.empty() || !FileExists(filepath->Text() + richText)) {
        TransparentRichEdit1->Hide();
        return;
    }
    services_.overlayPresenter.ShowForItem(PlaylistItem);
}

}  // namespace orvessa
