// A skin's background picture from the data folder: a file past its bound is refused whole, not decoded
// from its first part.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "skin/SkinList.h"
#include "skin/SkinPicture.h"

namespace gr {
namespace {

TEST(SkinPicture, AFileLargerThanItsBoundIsRefusedWhole) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(image.save(&buffer, "JPG"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dusk.jpg"));
    // Bytes after the picture's end: its first part alone is a whole picture, as a cut file would be.
    for (const auto& [size, shown] :
         {std::pair{qsizetype(jpeg.size()), true}, std::pair{qsizetype(kMaxSkinPictureBytes), true},
          std::pair{qsizetype(kMaxSkinPictureBytes) + 1, false},
          std::pair{qsizetype(kMaxSkinPictureBytes) * 2, false}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(jpeg + QByteArray(size - jpeg.size(), '\0'));
        file.close();
        EXPECT_EQ(shown, !ReadSkinPicture(path).isNull()) << size;
    }
    EXPECT_TRUE(ReadSkinPicture(dir.filePath(QStringLiteral("missing.jpg"))).isNull());
}

} // namespace
} // namespace gr
