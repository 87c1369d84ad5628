#include "shell/QtMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "platform/TextContext.h"
#include "shell/Desktop.h"
#include "shell/Language.h"

namespace orvanel::platform::qt {
int QtMessageBoxes::Show(std::u16string_view text, std::u16string_view caption, unsigned type) {
    QMessageBox box(owner_);
    box.setText(Translated(TextContext::Message, text));
    // The system's default caption is the program's name.
    const std::u16string program = QString::fromLatin1(kProgramTitle).toStdU16String();
    box.setWindowTitle(Translated(TextContext::Message, caption.empty() ? program : caption));
    if (type & Mb::IconExclamation) box.setIcon(QMessageBox::Warning);
    if ((type & 0xF) == Mb::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel may carry a meaning of its own ("remove, and don't ask again"): Escape and the
        // window's close button are the desktop's way to back out, so they answer No.
        box.setEscapeButton(QMessageBox::No);
        switch (box.exec()) {
            case QMessageBox::Yes:
                return Mb::IdYes;
            case QMessageBox::No:
                return Mb::IdNo;
            default:
                return Mb::IdCancel;
        }
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Mb::IdOk;
}

}  // namespace orvanel::platform::qt
