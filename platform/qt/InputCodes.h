// Qt's keys and scroll bar actions in the codes the reader's handlers take, shared by the main
// window and the dialogs.
#pragma once

#include <QAbstractSlider>

namespace orvanel::platform::qt {

// The virtual key of a paging or arrow key (Page Up 0x21 to Down 0x28); 0 for any other key.
inline int NavigationKey(int key) {
    switch (key) {
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        default:
            return 0;
    }
}

// Scroll codes: line up 0, line down 1, page up 2, page down 3, thumb track 5, top 6,
// bottom 7, anything else 8 (the end of a scroll).
inline int ScrollCode(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return 0;
        case QAbstractSlider::SliderSingleStepAdd:
            return 1;
        case QAbstractSlider::SliderPageStepSub:
            return 2;
        case QAbstractSlider::SliderPageStepAdd:
            return 3;
        case QAbstractSlider::SliderMove:
            return 5;
        case QAbstractSlider::SliderToMinimum:
            return 6;
        case QAbstractSlider::SliderToMaximum:
            return 7;
        default:
            return 8;
    }
}

}  // namespace orvanel::platform::qt
