#include "skin/SkinPicture.h"

#include <QFile>

#include "downloads/PictureDecode.h"
#include "skin/SkinList.h"

namespace gr {

QImage ReadSkinPicture(const QString& path, QSize fit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // One byte past the bound tells a file that is too large from one that just fits.
    const QByteArray bytes = file.read(qint64(kMaxSkinPictureBytes) + 1);
    if (bytes.size() > qsizetype(kMaxSkinPictureBytes)) return {};
    return DecodePicture(bytes, kMaxSkinPictureSide, fit);
}

} // namespace gr
