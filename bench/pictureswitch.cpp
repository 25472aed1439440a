// How long a picture switch takes, from the call to a fitted picture ready to paint, for two
// 24-megapixel JPEGs on a 1920x1080 window, against libjpeg-turbo's own scaled decode of the
// same files and against a full decode followed by a smooth scale; and what standing a photo
// upright by its orientation tag adds. Ratios, not times, are the result: they hold from one
// machine to another.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include <QImage>
#include <QImageReader>

#include "platform/picture/pictureloader.h"
#include "tests/unit/picture/picturefixtures.h"

namespace {

using orvessa::testing::JpegOptions;
using orvessa::testing::JpegSamples;
using orvessa::testing::TiffEntry;

constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
constexpr int kQuality = 90;
constexpr int kRuns = 11;
// Standing a photo upright may cost at most this much more than showing it stored upright.
constexpr double kMaxTurnCost = 1.10;

struct Goal {
    double maxOfReference;
    double minGainOverFullDecode;
};

struct TestPhoto {
    const char* name;
    std::string path;
    Goal goal;
};

// Structure (edges, stripes, soft shapes) with sensor-like noise on top: the entropy-coded data
// is as dense as a detailed photograph's.
JpegSamples PhotoLikeSamples() {
    JpegSamples samples{kPhotoWidth, kPhotoHeight, 3, {}};
    samples.bytes.resize(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 3);
    std::uint32_t state = 2024;
    std::size_t at = 0;
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            const double stripes = 40.0 * std::sin(x * 0.05 + y * 0.013);
            const double rings = 30.0 * std::sin(std::hypot(x - 2500.0, y - 1800.0) * 0.02);
            const double block = ((x / 300 + y / 200) % 2 != 0) ? 50.0 : 0.0;
            for (int channel = 0; channel < 3; ++channel) {
                state = state * 1664525u + 1013904223u;
                const double noise = static_cast<double>(state >> 27) - 16.0;
                const double value =
                    90.0 + channel * 25.0 + stripes + rings * (channel - 1) + block + noise;
                samples.bytes[at++] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
            }
        }
    }
    return samples;
}

JpegSamples SmoothSamples() {
    JpegSamples samples{kPhotoWidth, kPhotoHeight, 3, {}};
    samples.bytes.resize(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight * 3);
    std::size_t at = 0;
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            const double across = static_cast<double>(x) / kPhotoWidth;
            const double down = static_cast<double>(y) / kPhotoHeight;
            samples.bytes[at++] = static_cast<std::uint8_t>(60 + 150 * across);
            samples.bytes[at++] = static_cast<std::uint8_t>(40 + 120 * down);
            samples.bytes[at++] = static_cast<std::uint8_t>(200 - 100 * across * down);
        }
    }
    return samples;
}

// The samples turned a quarter clockwise: the photo as it stands upright when its stored
// pixels carry orientation tag 6.
JpegSamples TurnedClockwise(const JpegSamples& stored) {
    JpegSamples upright{stored.height, stored.width, 3, {}};
    upright.bytes.resize(stored.bytes.size());
    for (int y = 0; y < stored.height; ++y) {
        for (int x = 0; x < stored.width; ++x) {
            const std::size_t from = (static_cast<std::size_t>(y) * stored.width + x) * 3;
            const std::size_t to =
                (static_cast<std::size_t>(x) * upright.width + (stored.height - 1 - y)) * 3;
            std::copy_n(&stored.bytes[from], 3, &upright.bytes[to]);
        }
    }
    return upright;
}

// The reference: libjpeg-turbo decoding the file at the DCT scale the fitted size needs, as
// `djpeg -scale M/8` does, row by row into one plain RGB row buffer. Answers the scale, M/8.
std::string ReferenceScaledDecode(const std::string& path, int fitWidth, int fitHeight) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num) {
        jpeg_calc_output_dimensions(&info);
        if (static_cast<int>(info.output_width) >= fitWidth &&
            static_cast<int>(info.output_height) >= fitHeight) {
            break;
        }
    }
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> rowBuffer(static_cast<std::size_t>(info.output_width) * 3);
    JSAMPROW row = rowBuffer.data();
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    const std::string scale = std::to_string(info.scale_num) + "/8";
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return scale;
}

void OurPictureSwitch(const std::string& path) {
    const orvessa::FittedPicture fitted = orvessa::LoadFittedPicture(
        path, orvessa::PictureFormat::Jpeg, kWindowWidth, kWindowHeight, false, true, true);
    if (fitted.image.pixels.empty()) {
        std::fprintf(stderr, "empty picture\n");
    }
}

void FullDecodeThenSmoothScale(const std::string& path, int fitWidth, int fitHeight) {
    QImageReader reader(QString::fromStdString(path), "jpeg");
    const QImage full = reader.read();
    const QImage scaled =
        full.scaled(fitWidth, fitHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) {
        std::fprintf(stderr, "full decode failed: %s\n", qPrintable(reader.errorString()));
    }
}

bool RunDjpeg(const std::string& scale, const std::string& path) {
    const pid_t child = fork();
    if (child == 0) {
        execlp("djpeg", "djpeg", "-scale", scale.c_str(), "-outfile", "/dev/null", path.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double Milliseconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median time of each variant. The variants take turns within each round, so that a
// change in the machine's load during the measurement weighs on all of them alike.
std::vector<double> MedianMilliseconds(const std::vector<std::function<void()>>& variants) {
    for (const auto& variant : variants) {
        variant();  // warm the page cache and load any plug-in before measuring
    }
    std::vector<std::vector<double>> times(variants.size());
    for (int round = 0; round < kRuns; ++round) {
        for (std::size_t i = 0; i < variants.size(); ++i) {
            times[i].push_back(Milliseconds(variants[i]));
        }
    }
    std::vector<double> medians;
    for (const std::vector<double>& variantTimes : times) {
        medians.push_back(Median(variantTimes));
    }
    return medians;
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT MET";
}

// A portrait as a phone stores it (on its side, tagged to be turned a quarter clockwise)
// against the same portrait stored upright without a tag. Both fit to the same size and decode
// at the same DCT scale, so the difference is reading the tag and turning the fitted picture.
bool OrientationCostMet(const orvessa::testing::TemporaryFolder& folder) {
    const std::string onItsSide = folder.File("on-its-side.jpg");
    const std::string upright = folder.File("upright.jpg");
    const JpegSamples stored = PhotoLikeSamples();
    constexpr std::uint16_t kOrientationTag = 0x0112;
    constexpr std::uint16_t kTiffShort = 3;
    orvessa::testing::WriteJpeg(
        onItsSide, stored, JpegOptions{kQuality},
        {orvessa::testing::MakeExif({TiffEntry{kOrientationTag, kTiffShort, 1, 6}})});
    orvessa::testing::WriteJpeg(upright, TurnedClockwise(stored), JpegOptions{kQuality});

    const orvessa::Placement fit =
        orvessa::FitPicture(kPhotoHeight, kPhotoWidth, kWindowWidth, kWindowHeight, false, true);
    std::printf(
        "\nOrientation: a %dx%d portrait fitted to %dx%d, stored on its side with orientation "
        "tag 6\nagainst the same portrait stored upright (%dx%d, no tag); median of %d runs\n\n",
        kPhotoHeight, kPhotoWidth, fit.width, fit.height, kPhotoHeight, kPhotoWidth, kRuns);
    const std::vector<double> medians = MedianMilliseconds({
        [&] { OurPictureSwitch(upright); },
        [&] { OurPictureSwitch(onItsSide); },
    });
    const double cost = medians[1] / medians[0];
    const bool met = cost <= kMaxTurnCost;
    std::printf("%11s %11s %15s   %s\n", "upright", "tagged", "tagged/upright", "goal");
    std::printf("%8.1f ms %8.1f ms %14.3fx   <= %.2f %s\n", medians[0], medians[1], cost,
                kMaxTurnCost, Verdict(met));
    return met;
}

}  // namespace

int main() {
    orvessa::testing::TemporaryFolder folder;
    std::vector<TestPhoto> photos = {
        {"photo-like", folder.File("photo.jpg"), {1.5, 1.4}},
        {"smooth", folder.File("smooth.jpg"), {1.5, 2.5}},
    };
    std::printf("Writing two %dx%d JPEGs at quality %d...\n", kPhotoWidth, kPhotoHeight, kQuality);
    orvessa::testing::WriteJpeg(photos[0].path, PhotoLikeSamples(), JpegOptions{kQuality});
    orvessa::testing::WriteJpeg(photos[1].path, SmoothSamples(), JpegOptions{kQuality});

    const orvessa::Placement fit =
        orvessa::FitPicture(kPhotoWidth, kPhotoHeight, kWindowWidth, kWindowHeight, false, true);
    std::printf(
        "Picture switch: %dx%d JPEG on a %dx%d window, fitted to %dx%d; median of %d "
        "runs\n\n",
        kPhotoWidth, kPhotoHeight, kWindowWidth, kWindowHeight, fit.width, fit.height, kRuns);
    std::printf("%-11s %8s %11s %11s %11s %12s   %-24s %-24s\n", "file", "size", "reference",
                "ours", "full+scale", "djpeg", "ours/reference", "full+scale/ours");

    bool allMet = true;
    for (const TestPhoto& photo : photos) {
        const std::string scale = ReferenceScaledDecode(photo.path, fit.width, fit.height);
        const std::vector<double> medians = MedianMilliseconds({
            [&] { ReferenceScaledDecode(photo.path, fit.width, fit.height); },
            [&] { OurPictureSwitch(photo.path); },
            [&] { FullDecodeThenSmoothScale(photo.path, fit.width, fit.height); },
        });
        const double reference = medians[0];
        const double ours = medians[1];
        const double full = medians[2];
        std::string djpeg = "absent";
        if (RunDjpeg(scale, photo.path)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f ms",
                          MedianMilliseconds({[&] { RunDjpeg(scale, photo.path); }})[0]);
            djpeg = text;
        }

        const double ofReference = ours / reference;
        const double gain = full / ours;
        const bool referenceMet = ofReference <= photo.goal.maxOfReference;
        const bool gainMet = gain >= photo.goal.minGainOverFullDecode;
        allMet = allMet && referenceMet && gainMet;

        const long long bytes =
            static_cast<long long>(orvessa::testing::ReadFile(photo.path).size());
        char ratioText[2][64];
        std::snprintf(ratioText[0], sizeof ratioText[0], "%.2fx (<= %.1f %s)", ofReference,
                      photo.goal.maxOfReference, Verdict(referenceMet));
        std::snprintf(ratioText[1], sizeof ratioText[1], "%.2fx (>= %.1f %s)", gain,
                      photo.goal.minGainOverFullDecode, Verdict(gainMet));
        std::printf("%-11s %6.1fMB %8.1f ms %8.1f ms %8.1f ms %12s   %-24s %-24s\n", photo.name,
                    static_cast<double>(bytes) / 1e6, reference, ours, full, djpeg.c_str(),
                    ratioText[0], ratioText[1]);
    }
    std::printf(
        "\nreference: libjpeg-turbo decoding at the DCT scale the fit needs (djpeg "
        "-scale M/8 in process);\nfull+scale: full-size decode and a smooth scale; "
        "djpeg: the program, process start included (for information).\n");
    allMet = OrientationCostMet(folder) && allMet;
    std::printf("Picture switch goals: %s\n", allMet ? "all met" : "NOT ALL MET");
    return 0;
}
