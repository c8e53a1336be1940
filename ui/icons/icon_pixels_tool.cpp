// Build tool: writes the icon's PNGs out as a C++ header of pixels, so that the program holds its
// icon ready to use. Decoding a PNG at run time goes through Qt's image plugin lookup, which reads
// the application object's library paths, and a start-up that prepares its icon while the
// application object is being made must not touch that.
//
// Usage: orvel_icon_pixels OUT_HEADER PNG...   (one PNG for each size, square, smallest first)

#include <QImage>
#include <QString>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::cerr << "usage: orvel_icon_pixels OUT_HEADER PNG...\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// Made at build time by orvel_icon_pixels from the icon's PNGs.\n"
           "#pragma once\n\n#include <array>\n#include <cstdint>\n\n"
           "namespace orvel::icon_pixels {\n\n"
           "// One size of the icon: size x size pixels, row by row, as 0xAARRGGBB, not "
           "premultiplied.\n"
           "struct Drawn {\n    int size;\n    const std::uint32_t* argb;\n};\n\n";
    QString table;
    for (int i = 2; i < argc; ++i) {
        const QImage image =
            QImage(QString::fromLocal8Bit(argv[i])).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || image.width() != image.height()) {
            std::cerr << "orvel_icon_pixels: " << argv[i] << " is not a square image\n";
            return 1;
        }
        const int size = image.width();
        out << "inline constexpr std::uint32_t kPixels" << size << "[" << size * size << "] = {";
        for (int y = 0; y < size; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                std::array<char, 32> pixel{};
                std::snprintf(pixel.data(), pixel.size(), "%s0x%08x,", x % 8 == 0 ? "\n    " : " ",
                              static_cast<unsigned>(row[x]));
                out << pixel.data();
            }
        }
        out << "\n};\n\n";
        table += QStringLiteral("    {%1, kPixels%1},\n").arg(size);
    }
    out << "inline constexpr std::array<Drawn, " << argc - 2 << "> kDrawn{{\n"
        << table.toStdString() << "}};\n\n}  // namespace orvel::icon_pixels\n";
    out.close();
    if (!out) {
        std::cerr << "orvel_icon_pixels: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
