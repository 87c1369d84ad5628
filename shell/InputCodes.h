// Qt's keys and scroll bar actions in the codes the reader's handlers take, shared by the main
// window and the dialogs.
#pragma once

#include <QAbstractSlider>

#include "base/Input.h"

namespace orvanel::platform::qt {

// The virtual key of a paging or arrow key; 0 for any other key.
inline int NavigationKey(int key) {
    switch (key) {
        case Qt::Key_PageUp:
            return Vk::Prior;
        case Qt::Key_PageDown:
            return Vk::Next;
        case Qt::Key_End:
            return Vk::End;
        case Qt::Key_Home:
            return Vk::Home;
        case Qt::Key_Left:
            return Vk::Left;
        case Qt::Key_Up:
            return Vk::Up;
        case Qt::Key_Right:
            return Vk::Right;
        case Qt::Key_Down:
            return Vk::Down;
        default:
            return 0;
    }
}

// The scroll code of a slider action; anything else ends a scroll.
inline int ScrollCode(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return Sb::LineUp;
        case QAbstractSlider::SliderSingleStepAdd:
            return Sb::LineDown;
        case QAbstractSlider::SliderPageStepSub:
            return Sb::PageUp;
        case QAbstractSlider::SliderPageStepAdd:
            return Sb::PageDown;
        case QAbstractSlider::SliderMove:
            return Sb::ThumbTrack;
        case QAbstractSlider::SliderToMinimum:
            return Sb::Top;
        case QAbstractSlider::SliderToMaximum:
            return Sb::Bottom;
        default:
            return Sb::EndScroll;
    }
}

}  // namespace orvanel::platform::qt
