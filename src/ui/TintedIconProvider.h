#pragma once

#include <QQuickImageProvider>

namespace purso::ui {

// Icons drawn in one colour, as the window's QML asks for them through TintedIcon.qml:
// "image://tinted/<colour>/theme/<icon name>" for an icon of the icon theme,
// "image://tinted/<colour>/file/<path>" for an image among the application's resources (":/<path>").
// <colour> is a colour's hex digits without the '#' (RRGGBB or AARRGGBB). Every opaque or
// partly opaque pixel of the icon takes that colour and keeps its own coverage, so a monochrome
// symbol reads in the colour of the text around it, light or dark.
class TintedIconProvider final : public QQuickImageProvider {
public:
    TintedIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace purso::ui
