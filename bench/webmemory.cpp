// Whether a board that shows the same web page for weeks keeps its memory. The real program, on
// a display of our own, shows one Internet shortcut over and over (a page with scripts, a
// canvas and pictures from a loopback server) with a display time of 100 ms, so that a
// thousand showings take minutes. Memory is the proportional set size of the board and every
// process of its web engine, so pages shared between them count once; the script engine's
// collections make it swing by tens of megabytes, so each figure is the median of ten looks
// over the hundred showings from its mark on. Result: the growth between the 100th and the
// 1000th showing, against the goal of under 10%.

#include <unistd.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/support/processes.h"
#include "tests/support/loopbackhttpserver.h"
#include "tests/support/tempfolder.h"

namespace {

using namespace std::chrono_literals;
using orvessa::testing::LoopbackHttpServer;

constexpr int kFirstMark = 100;
constexpr int kLastMark = 1000;
constexpr int kReportEvery = 100;
constexpr int kLookEvery = 10;
constexpr size_t kLooksPerMark = 10;
constexpr double kMaxGrowth = 0.10;
constexpr int kPictures = 6;

std::string PngOf(int index) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 50 % 360, 200, 220));
    for (int y = 0; y < image.height(); y += 20) {
        for (int x = (y / 20 % 2) * 20; x < image.width(); x += 40) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, index * 40 % 256));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A page that builds many elements, draws on a canvas, keeps data in script variables and
// runs a timer, with pictures: what a page holds is let go of when the next one replaces it.
std::string Page() {
    std::string page =
        "<!DOCTYPE html><html><head><title>Menu</title></head>"
        "<body style=\"margin:0;background:rgb(20,30,60);color:white;font:24px sans-serif\">"
        "<h1>Menu of the day</h1>";
    for (int picture = 0; picture < kPictures; ++picture) {
        page += "<img width=\"300\" src=\"/picture" + std::to_string(picture) + ".png\">";
    }
    return page +
           "<canvas id=\"c\" width=\"800\" height=\"600\"></canvas><div id=\"list\"></div>"
           "<script>"
           "const list = document.getElementById('list');"
           "for (let i = 0; i < 2000; i++) {"
           "  const row = document.createElement('div'); row.textContent = 'Dish ' + i;"
           "  list.appendChild(row); }"
           "const g = document.getElementById('c').getContext('2d');"
           "for (let i = 0; i < 300; i++) {"
           "  g.fillStyle = 'hsl(' + i + ',80%,50%)'; g.fillRect(i * 2, i * 2, 60, 60); }"
           "window.prices = Array.from({length: 200000}, (_, i) => ({dish: i, price: i * 1.5}));"
           "setInterval(() => { document.title = 'Menu ' + Date.now(); }, 100);"
           "</script></body></html>";
}

// The board and every process started under it.
std::set<pid_t> ProcessTree(pid_t root) {
    std::set<pid_t> tree{root};
    bool grew = true;
    while (grew) {
        grew = false;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            const size_t close = line.rfind(')');
            if (close == std::string::npos) {
                continue;
            }
            std::istringstream fields(line.substr(close + 2));
            char state = 0;
            pid_t parent = 0;
            fields >> state >> parent;
            const pid_t pid = static_cast<pid_t>(std::stol(name));
            if (tree.count(parent) != 0 && tree.insert(pid).second) {
                grew = true;
            }
        }
    }
    return tree;
}

// Kibibytes of "Pss:" in the process's smaps_rollup; 0 when it is gone.
long PssKiB(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Pss:", 0) == 0) {
            return std::stol(line.substr(4));
        }
    }
    return 0;
}

struct Memory {
    double megabytes;
    size_t processes;
};

Memory MemoryOfBoard(pid_t board) {
    const std::set<pid_t> tree = ProcessTree(board);
    long total = 0;
    for (const pid_t pid : tree) {
        total += PssKiB(pid);
    }
    return {static_cast<double>(total) / 1024.0, tree.size()};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    orvessa::e2e::XvfbServer xvfb({"1920x1080x24"});
    LoopbackHttpServer server;
    server.Serve("/menu.html", {"text/html", Page()});
    for (int picture = 0; picture < kPictures; ++picture) {
        server.Serve("/picture" + std::to_string(picture) + ".png", {"image/png", PngOf(picture)});
    }

    orvessa::testing::TempFolder startDir;
    orvessa::testing::TempFolder images;
    images.Write("menu.url", "[InternetShortcut]\r\nURL=" + server.Url("/menu.html") + "\r\n");
    startDir.Write("config.ini", "[MAIN]\nImagesFolder=" + images.Text() +
                                     "\nNextImageTimer=100\nScrollWebpage=1\n");
    orvessa::e2e::BoardProcess board(xvfb.Display(), startDir.Path());
    board.Start();

    std::printf("Showing one web page %d times, 100 ms each after it has loaded...\n",
                kLastMark + kReportEvery);
    const auto started = std::chrono::steady_clock::now();
    std::vector<double> firstLooks;
    std::vector<double> lastLooks;
    int looked = 0;
    while (board.Running() && lastLooks.size() < kLooksPerMark) {
        const int showings = server.Requests("/menu.html");
        if (showings < looked + kLookEvery) {
            std::this_thread::sleep_for(50ms);
            continue;
        }
        looked = showings / kLookEvery * kLookEvery;
        const Memory now = MemoryOfBoard(board.Pid());
        if (looked % kReportEvery == 0) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::printf("  after %4d showings (%5.0f s): %7.1f MB in %zu processes\n", looked,
                        seconds, now.megabytes, now.processes);
            std::fflush(stdout);
        }
        if (looked >= kFirstMark && firstLooks.size() < kLooksPerMark) {
            firstLooks.push_back(now.megabytes);
        }
        if (looked >= kLastMark) {
            lastLooks.push_back(now.megabytes);
        }
    }
    if (lastLooks.size() < kLooksPerMark) {
        std::printf("The board ended before %d showings:\n%s\n", kLastMark + kReportEvery,
                    board.Output().c_str());
        return 1;
    }
    const double first = Median(firstLooks);
    const double last = Median(lastLooks);
    const double growth = (last - first) / first;
    std::printf(
        "\nMemory of the board and its web engine (proportional set size, median of %zu looks)\n"
        "  from %d showings on:  %7.1f MB\n"
        "  from %d showings on: %7.1f MB\n"
        "  growth:                %+6.1f%%  (goal under %.0f%%: %s)\n",
        kLooksPerMark, kFirstMark, first, kLastMark, last, 100 * growth, 100 * kMaxGrowth,
        growth < kMaxGrowth ? "met" : "NOT MET");
    return 0;
}
