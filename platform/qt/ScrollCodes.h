// The reader's scroll codes for the actions of a Qt scroll bar, shared by the main window and
// the dialogs: line up 0, line down 1, page up 2, page down 3, thumb track 5, top 6, bottom 7,
// anything else 8 (the end of a scroll).
#pragma once

#include <QAbstractSlider>

namespace orvanel::platform::qt {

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
