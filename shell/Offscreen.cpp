/*
 * Makes a white RGB32 image with a drawing surface on it and no window, and starts a Qt GUI
 * application on the offscreen platform when none runs yet. Create checks the size, makes sure an
 * application exists, then builds the image and the QtSurface over it in one Parts block, so the
 * header names no Qt type. Surface, SavePng and Pixel all work on that one block, and the surface
 * points at the image beside it, so the two live and die together.
 */
#include "shell/Offscreen.h"

#include <QGuiApplication>
#include <QImage>

#include "shell/QtDrawing.h"

namespace orvanel::platform::qt {
namespace {

// One application for the life of the process, made on first need.
bool EnsureApplication(std::string* error) {
    if (QCoreApplication::instance()) return true;
    // A platform already chosen in the environment is kept. Only an unset or empty variable
    // becomes offscreen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvanel";
    static char* argv[] = {name, nullptr};
    // argc and argv are static because QGuiApplication keeps references to them for its whole
    // life. The application is made once and never deleted.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    if (!app) {
        if (error) *error = "cannot start Qt";
        return false;
    }
    return true;
}

}  // namespace

struct OffscreenImage::Parts {
    QImage Image;
    std::unique_ptr<QtSurface> Surface;
};

OffscreenImage::OffscreenImage(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
OffscreenImage::~OffscreenImage() = default;

std::unique_ptr<OffscreenImage> OffscreenImage::Create(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error) *error = "the image needs a width and a height above 0";
        return nullptr;
    }
    if (!EnsureApplication(error)) return nullptr;
    auto parts = std::make_unique<Parts>();
    parts->Image = QImage(width, height, QImage::Format_RGB32);
    if (parts->Image.isNull()) {
        if (error)
            *error = "not enough memory for a " + std::to_string(width) + " x " +
                     std::to_string(height) + " image";
        return nullptr;
    }
    parts->Image.fill(Qt::white);
    parts->Surface = std::make_unique<QtSurface>(&parts->Image);
    return std::unique_ptr<OffscreenImage>(new OffscreenImage(std::move(parts)));
}

platform::Surface& OffscreenImage::Surface() {
    return *parts_->Surface;
}

bool OffscreenImage::SavePng(const std::string& path, std::string* error) const {
    if (parts_->Image.save(QString::fromStdString(path), "PNG")) return true;
    if (error) *error = path + ": cannot write the image";
    return false;
}

ColorRef OffscreenImage::Pixel(int x, int y) const {
    // Only the red, green and blue channels are kept.
    const QRgb p = parts_->Image.pixel(x, y);
    return Rgb(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
               static_cast<std::uint8_t>(qBlue(p)));
}

}  // namespace orvanel::platform::qt
