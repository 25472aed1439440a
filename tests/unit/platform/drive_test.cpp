#include "platform/drive.h"

#include <gtest/gtest.h>

namespace orvessa {
namespace {

constexpr const char* kMountInfo =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 8:2 / /media/usb rw shared:2 - vfat /dev/sdb1 rw\n"
    "31 22 8:3 / /media/usb\\040stick rw shared:3 - vfat /dev/sdc1 rw\n"
    "32 22 0:40 / /srv/share rw shared:4 - cifs //server/share rw\n";

TEST(DriveOfFolderTest, NamesTheMountPointShareOrNothing) {
    struct Case {
        const char* folder;
        const char* drive;
    };
    const Case cases[] = {
        {"/home/board/pics/", "/"},
        {"/media/usb/signs/", "/media/usb"},
        {"/media/usb", "/media/usb"},
        {"/media/usbx/signs/", "/"},
        {"/media/usb stick/a/", "/media/usb stick"},
        {"/srv/share/signs/", "/srv/share"},
        {"//server/share/signs/", "//server/share"},
        {"//server/share", "//server/share"},
        {"//server", "//server"},
        {"pics/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DriveOfFolder(c.folder, kMountInfo), c.drive) << c.folder;
    }
}

TEST(DriveOfFolderTest, ReadsThisMachinesMountTable) {
    EXPECT_EQ(DriveOfFolder("/", ""), "/");
    EXPECT_FALSE(DriveOfFolder("/tmp/").empty());
}

}  // namespace
}  // namespace orvessa
