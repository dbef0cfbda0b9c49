/*
 * Answers QML image requests: splits the id into colour, source and name, loads the picture from
 * the icon theme or the resources, then lays the colour over it through its own alpha. An id with
 * fewer than two slashes, an unknown source or a failed load gives a null image.
 */
#include "ui/TintedIconProvider.h"

#include <QColor>
#include <QIcon>
#include <QImageReader>
#include <QPainter>

namespace purso::ui {

namespace {

// The image at `path` among the resources, at `requested` where given (an SVG is drawn at that
// size rather than scaled from its own).
QImage resourceImage(const QString& path, const QSize& requested) {
    QImageReader reader(QStringLiteral(":/") + path);
    if (requested.isValid()) {
        const QSize natural = reader.size();
        // The natural shape is kept: a 48 by 24 image requested at 32 by 32 is read at 32 by 16.
        reader.setScaledSize(natural.isValid() ? natural.scaled(requested, Qt::KeepAspectRatio) : requested);
    }
    return reader.read();
}

QImage themeImage(const QString& name, const QSize& requested) {
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull()) return {};
    return icon.pixmap(requested.isValid() ? requested : QSize(16, 16)).toImage();
}

}  // namespace

TintedIconProvider::TintedIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage TintedIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
    // <colour>/<where>/<name>
    const qsizetype colourEnd = id.indexOf(QLatin1Char('/'));
    const qsizetype whereEnd = colourEnd < 0 ? -1 : id.indexOf(QLatin1Char('/'), colourEnd + 1);
    QImage image;
    if (whereEnd > 0) {
        const QColor colour = QColor::fromString(QLatin1Char('#') + id.left(colourEnd));
        // For "ff0000/theme/edit-find" the slashes are at 6 and 12, so this takes 5 characters
        // from 7, "theme". Later slashes stay in the name.
        const QStringView where = QStringView(id).sliced(colourEnd + 1, whereEnd - colourEnd - 1);
        const QString name = id.sliced(whereEnd + 1);
        // Only the application's own resources: a path never leaves ":/" (no "..").
        if (where == u"theme")
            image = themeImage(name, requestedSize);
        else if (where == u"file" && !name.contains(QLatin1String("..")))
            image = resourceImage(name, requestedSize);
        if (!image.isNull() && colour.isValid() && colour.alpha() > 0) {
            // SourceIn multiplies the fill by the alpha already there, so the image needs an alpha
            // channel before painting.
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), colour);
        }
    }
    if (size) *size = image.size();
    return image;
}

}  // namespace purso::ui
