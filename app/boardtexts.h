/*
 * Constants shared by the board's handlers: the messages it shows on its status label, the names
 * of the files it looks for, and the config.ini and playlist.ini keys, each default beside its
 * key. Messages ending in Before and After are joined around a path, for example
 * kNoPictureFilesBefore + folder text + kNoPictureFilesAfter.
 */
#pragma once

// Texts the board shows and the keys it reads, in one place.
namespace orvessa::texts {

inline constexpr const char* kProductName = "Orvessa";
inline constexpr const char* kApplicationTitle =
    "Orvessa - display-board player (c) the Orvessa developers";
inline constexpr const char* kLoadingCaption = "Orvessa 1.9.2 is loading...";
// The hidden filepath field is created with this text; the handlers prefix that field's text to
// each entry name to form a full path.
inline constexpr const char* kFilePathDesignText = "filepath";
// BlankBoard replaces this caption with the OffScheduleText value before showing the panel.
inline constexpr const char* kBlankPanelDesignCaption = "s";

inline constexpr const char* kNoPictureFilesBefore = "NO PICTURE FILES LOCATED IN ";
inline constexpr const char* kNoPictureFilesAfter =
    " OR FILE MASK SET TO EXCLUDE ALL PICTURE FILES IN FOLDER";
inline constexpr const char* kUnsupportedFile = "Unsupported File: ";

inline constexpr const char* kConfigFileName = "config.ini";
inline constexpr const char* kErrorLogFileName = "ERROR.LOG";
// Checked on each NewFilesTimer run; when found it is deleted and the main window closes.
inline constexpr const char* kCloseControlFile = "CLOSE.APP";
// Checked on each NewFilesTimer run; when found it is deleted, a new copy is started and the
// window closes.
inline constexpr const char* kRebootControlFile = "REBOOT.APP";
// The file a restart starts: always this name in the start directory, whatever the running
// copy is called.
inline constexpr const char* kProgramFileName = "orvessa";

inline constexpr const char* kVLCNotFound =
    "Cannot find VLC Media Player ActiveX DLL. Is it installed, does it match the 64/32bit version "
    "of this program? Dont want VLC - You can use the built in media player by specifying "
    "UseVLC=0 in the config.ini file";
inline constexpr const char* kPresentationNotAvailable =
    "presentations are not available in this build";
inline constexpr const char* kOverlayNotAvailable =
    "rich-text overlays are not available in this build";

inline constexpr const char* kPlaylistFileName = "playlist.ini";
inline constexpr const char* kPlaylistMissingBefore = "Cannot find playlist. Expecting it in ";
inline constexpr const char* kPlaylistMissingAfter =
    ", if you do not want to use a playlist then edit config.ini and set UsePlaylist to 0";
inline constexpr const char* kPlaylistEmptyBefore = "Playlist in ";
inline constexpr const char* kPlaylistEmptyAfter =
    ", has no items. Populate with items, or turnoff playlist in config.ini";
inline constexpr const char* kPlaylistBroken =
    "Something is wrong with your playlist.ini file. Cannot load any items. Check the structure "
    "of the file, it must be incorrect somewhere";

}  // namespace orvessa::texts

namespace orvessa::keys {

inline constexpr const char* kMain = "MAIN";
// ForceFocus is read from this lower-case section name; the other main keys use kMain.
inline constexpr const char* kMainLower = "main";

inline constexpr const char* kImagesFileMask = "ImagesFileMask";
inline constexpr const char* kDefaultImagesFileMask =
    "*.bmp;*.jpg;*.gif;*.png;*.avi;*.mpg;*.mpeg;*.mp4;*.url;*.ppt;*.pptx;*.pps";
inline constexpr const char* kImagesFolder = "ImagesFolder";
inline constexpr const char* kNewFilesTimer = "NewFilesTimer";
inline constexpr int kDefaultNewFilesTimer = 30000;
inline constexpr const char* kNextImageTimer = "NextImageTimer";
// Also the fallback display time for a playlist item that has no duration of its own.
inline constexpr int kDefaultNextImageTimer = 5000;
inline constexpr const char* kShowOnMonitor = "ShowOnMonitor";
inline constexpr const char* kStretchImage = "StretchImage";
inline constexpr const char* kKeepAspectRatio = "KeepAspectRatio";
inline constexpr const char* kAutoRotate = "AutoRotate";
inline constexpr const char* kPollSourceDrive = "PollSourceDrive";
inline constexpr const char* kStopScreenSaver = "StopScreenSaver";
inline constexpr const char* kOffsetX = "OffsetX";
// Spelled OffSetY, with a capital S, unlike kOffsetX.
inline constexpr const char* kOffsetY = "OffSetY";
inline constexpr const char* kMaxWidth = "MaxWidth";
inline constexpr const char* kMaxHeight = "MaxHeight";
inline constexpr const char* kShowFileName = "ShowFileName";
inline constexpr const char* kUsePlaylist = "UsePlaylist";
inline constexpr const char* kForceFocus = "ForceFocus";
inline constexpr const char* kRestartOnError = "RestartOnError";
inline constexpr const char* kNoSound = "NoSound";
// When true, a video item plays in a VLC control sized to the whole window; otherwise the built-in
// player takes it.
inline constexpr const char* kUseVLC = "UseVLC";
inline constexpr const char* kScrollWebpage = "ScrollWebpage";
inline constexpr const char* kScrollSpeed = "scrollspeed";
inline constexpr int kDefaultScrollSpeed = 5;
// The empty page a web-page item starts from, and shows when its shortcut names none.
inline constexpr const char* kBlankPage = "about:blank";

// EnableSchedule is read from this upper-case section, while the day hours and OffScheduleText
// come from kSchedule.
inline constexpr const char* kScheduleUpper = "SCHEDULE";
inline constexpr const char* kSchedule = "Schedule";
inline constexpr const char* kEnableSchedule = "EnableSchedule";
inline constexpr const char* kOffScheduleText = "OffScheduleText";
// With both defaults a day without its keys is on from midnight through 11:59pm, both ends
// included.
inline constexpr const char* kDefaultOnTime = "12:00am";
inline constexpr const char* kDefaultOffTime = "11:59pm";
// Each value in this section must parse as a date, or the schedule check throws.
inline constexpr const char* kHolidays = "HOLIDAYS";

// The key names of one day's on and off times in the Schedule section.
struct DayKeys {
    const char* on;
    const char* off;
};

// The hours of each day, by day number: 1 is Sunday.
inline constexpr DayKeys kDayKeys[] = {
    {"SunOn", "SunOff"}, {"MonOn", "MonOff"}, {"TueOn", "TueOff"}, {"WedOn", "WedOff"},
    {"ThuOn", "ThuOff"}, {"FriOn", "FriOff"}, {"SatOn", "SatOff"},
};
inline constexpr const char* kDefaultHoliday = "1/1/1900";

// Item N of playlist.ini is the section "Item" followed by N.
inline constexpr const char* kPlaylistItemPrefix = "Item";
inline constexpr const char* kFileName = "FileName";
// No listed file bears this name, so an item without FileName never matches.
inline constexpr const char* kDefaultPlaylistFileName = "nofiletofind.zxsd";
// Defaults to one day before now, and EndDateTime to one day after, so an item without them is
// always within its window.
inline constexpr const char* kStartDateTime = "StartDateTime";
inline constexpr const char* kEndDateTime = "EndDateTime";
// An item's display time; 0 here makes PauseUntilScheduleCheck use the schedule timer's interval
// instead.
inline constexpr const char* kDuration = "duration";
// A file name in the images folder; the overlay is shown only when that file exists.
inline constexpr const char* kAddRichText = "AddRichText";

}  // namespace orvessa::keys
