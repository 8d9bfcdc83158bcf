#pragma once
// A skin's background picture from the data folder: refused whole when the file is larger than
// kMaxSkinPictureBytes, never decoded from its first part, and otherwise decoded within its bounds.
#include <QImage>
#include <QSize>
#include <QString>

namespace gr {

// The picture, or a null image when the file is missing, too large or not a picture that passes the
// checks. fit: the size it is shown at, when smaller than the picture.
QImage ReadSkinPicture(const QString& path, QSize fit = {});

} // namespace gr
