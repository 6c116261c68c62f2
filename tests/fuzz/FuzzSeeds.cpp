// Writes the seed inputs of the fuzz targets that no file in the tree provides, with the
// writers the tests build their files with: bitmaps of every depth, JPEG pictures, stored
// profiles, the macro library and an exported macro, a model's configuration file.
//   fuzz_seeds FOLDER     (one subfolder per target)
#include "device/ProfileStore.h"
#include "macro/MacroFile.h"
#include "macro/MacroStore.h"
#include "tests/skin/TestBitmap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

using kovrant::ProfileStore;
using kovrant::macro::AssignmentRecord;
using kovrant::macro::MacroStore;
using kovrant::test::TestBitmap;

// Each depth gets a 7 by 5 picture. For 1, 4 and 8 bits the palette holds all 2^bits colours and
// the pixels are indices into it, while 16, 24 and 32 bits take the shared pattern directly.
void writeBitmaps(const QDir& folder) {
    // Multiplication binds before the shift, so y * 70 lands in the second byte: for x = 1, y = 1
    // the value is 40 + (70 << 8) + 0 = 17960.
    const auto pattern = [](int x, int y) { return uint32_t(x * 40 + (y * 70 << 8) + (x ^ y)); };
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        TestBitmap bitmap{7, 5, bits};
        bitmap.pixel = pattern;
        if (bits <= 8) {
            // Entry i is i * 0x010203, so entry 2 is 0x020406; 1u << bits gives 2, 16 and 256
            // entries.
            for (uint32_t i = 0; i < (1u << bits); ++i)
                bitmap.palette.push_back(i * 0x010203u);
            // Replacing the pattern keeps every index below the palette size; at 1 bit, for
            // example, (x + y) % 2 alternates between 0 and 1.
            bitmap.pixel = [bits](int x, int y) { return uint32_t(x + y) % (1u << bits); };
        }
        bitmap.save(folder.filePath(QStringLiteral("depth%1.bmp").arg(bits)));
    }
    TestBitmap rgb555{6, 3, 16, true, TestBitmap::Sixteen::Rgb555};
    rgb555.pixel = pattern;
    rgb555.save(folder.filePath(QStringLiteral("rgb555-top-down.bmp")));
}

bool writeJpegs(const QDir& folder) {
    // Red steps by 16 across the 16 columns (0 to 240) and green by 32 down the 8 rows (0 to 224),
    // so every channel stays within 0..255.
    QImage colour(16, 8, QImage::Format_RGB888);
    for (int y = 0; y < colour.height(); ++y)
        for (int x = 0; x < colour.width(); ++x)
            colour.setPixel(x, y, qRgb(x * 16, y * 32, 128));
    // The colour picture is saved at quality 90 and a grayscale copy at 50, and the && means the
    // grey file is only attempted after the colour one was written.
    return colour.save(folder.filePath(QStringLiteral("colour.jpg")), "JPG", 90) &&
           colour.convertToFormat(QImage::Format_Grayscale8)
               .save(folder.filePath(QStringLiteral("grey.jpg")), "JPG", 50);
}

// The stored files of the models the profile target fuzzes, and one's configuration file.
bool writeProfiles(const QDir& folder, const QDir& iniFolder) {
    // The save is placed before && written so that each model is still saved after an earlier one
    // failed.
    bool written = true;
    for (const char* model : {"ZAROMO", "RV97", "RV31"}) {
        ProfileStore store(*kovrant::findProfileFormat(model), folder.path(), {});
        store.setDefaults(0);
        written = store.save(0) && written;
        // Only RV31 also gets a configuration, written to the separate IniFile folder with profile
        // 2 as the active one.
        if (QLatin1String(model) == QLatin1String("RV31")) {
            ProfileStore config(store.format(), iniFolder.path(), {});
            config.saveActiveProfile(2);
        }
    }
    return written;
}

bool writeMacros(const QDir& folder) {
    MacroStore store(folder.filePath(QStringLiteral("macro.zel")));
    store.Load(false);
    AssignmentRecord macro = AssignmentRecord::newMacro();
    macro.function().setItems(std::vector<kovrant::macro::ActionItem>{
        kovrant::macro::keyPress(0x04), kovrant::macro::keyRelease(0x04)});
    // Three library entries cover a named macro with one key's press and release, an unnamed one
    // with the same items and a named one with no items.
    store.AddCopy(u"Greeting", macro.function());
    store.AddCopy(u"", macro.function());
    store.AddCopy(u"Empty", AssignmentRecord::newMacro().function());
    // The same record, renamed, is also exported on its own; writeMacroFile runs only if the
    // library was saved.
    macro.setName(u"Exported");
    return store.Save() &&
           kovrant::macro::writeMacroFile(folder.filePath(QStringLiteral("exported.macro")), macro);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Exit code 2 means wrong usage, 1 means some seed could not be written, and 0 means success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const QDir root(QFile::decodeName(argv[1]));
    // mkpath also creates root itself if it is missing, and the lambda returns the subfolder for
    // that target.
    const auto folder = [&](const char* name) {
        root.mkpath(QLatin1String(name));
        return QDir(root.filePath(QLatin1String(name)));
    };
    // Bitmaps are written first, and their outcome is not part of the result.
    writeBitmaps(folder("WindowsBitmap"));
    // The && chain stops at the first writer that fails, so a failed JPEG leaves the profile and
    // macro seeds unwritten.
    const bool written = writeJpegs(folder("Jpeg")) &&
                         writeProfiles(folder("ProfileRecord"), folder("IniFile")) &&
                         writeMacros(folder("MacroRecord"));
    if (!written)
        std::fprintf(stderr, "fuzz_seeds: could not write every seed\n");
    return written ? 0 : 1;
}
