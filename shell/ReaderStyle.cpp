/*
 * Wraps the application's style in a proxy that hands out the tool bar's two extension arrows as
 * icons fetched from the base style only when first drawn or measured. LaterIconEngine keeps the
 * maker and caches its result, and every paint, pixmap and size query goes through Icon(). Every
 * other standard icon passes straight through.
 */
#include "shell/ReaderStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>

#include <utility>

namespace orvanel::platform::qt {

LaterIconEngine::LaterIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

QIcon& LaterIconEngine::Icon() {
    // made_, not icon_.isNull(), marks the first call, so a maker that returns a null icon is
    // still run only once.
    if (!made_) {
        icon_ = make_();
        made_ = true;
    }
    return icon_;
}

void LaterIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                            QIcon::State state) {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QPixmap LaterIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return Icon().pixmap(size, mode, state);
}

QPixmap LaterIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                                      qreal scale) {
    return Icon().pixmap(size, scale, mode, state);
}

QSize LaterIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return Icon().actualSize(size, mode, state);
}

QList<QSize> LaterIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return Icon().availableSizes(mode, state);
}

QString LaterIconEngine::key() const {
    return QStringLiteral("LaterIconEngine");
}

QIconEngine* LaterIconEngine::clone() const {
    // The copy takes the maker, the icon and made_ as they stand: a clone made after the first
    // draw does not run the maker again.
    return new LaterIconEngine(*this);
}

ReaderStyle::ReaderStyle(QStyle* base) : QProxyStyle(base) {}

QIcon ReaderStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                const QWidget* widget) const {
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    // The option and the widget may be gone when the arrow is drawn; its direction then is
    // the application's, which is what a tool bar's arrow follows anyway.
    QPointer<QStyle> base(baseStyle());
    return QIcon(new LaterIconEngine(
        [base, which] { return base ? base->standardIcon(which, nullptr, nullptr) : QIcon(); }));
}

void UseReaderStyle() {
    QApplication::setStyle(new ReaderStyle(QApplication::style()));
}

}  // namespace orvanel::platform::qt
