// The application's style with one change: the pictures a window seldom shows (the tool bar's
// overflow arrow) are read when first drawn. Read at once, as Qt's styles do, the arrow's file
// makes the image reader load every image format plugin there is before the first page shows.
#pragma once

#include <QIconEngine>
#include <QProxyStyle>

#include <functional>

namespace orvanel::platform::qt {

// An icon made by `make` when it is first drawn or measured.
class LaterIconEngine : public QIconEngine {
  public:
    explicit LaterIconEngine(std::function<QIcon()> make);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;

  private:
    QIcon& Icon();

    std::function<QIcon()> make_;
    QIcon icon_;
    bool made_ = false;
};

// Wraps `base` (which it then owns), as QProxyStyle does.
class ReaderStyle : public QProxyStyle {
  public:
    explicit ReaderStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes the application's style, the one the user or the desktop chose, a ReaderStyle; call
// once the QApplication exists and before any window is made.
void UseReaderStyle();

}  // namespace orvanel::platform::qt
