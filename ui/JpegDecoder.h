#pragma once

#include <QByteArray>
#include <QImage>

namespace zelko {

// Decodes JPEG data with libjpeg. A damaged or foreign picture gives a null
// image, never a crash or an exit.
class JpegDecoder {
public:
    static QImage decode(const QByteArray& data);
};

}  // namespace zelko
