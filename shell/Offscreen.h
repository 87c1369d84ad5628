// An image to draw on without a window: for rendering a page to a file and for benchmarks.
// The header holds no Qt type, so tools that do not otherwise use Qt can include it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Drawing.h"

namespace orvanel::platform::qt {

class OffscreenImage {
  public:
    // A white width x height image with a drawing surface on it. Starts Qt on the
    // offscreen platform when no application runs yet. Null (with *error) when it cannot.
    static std::unique_ptr<OffscreenImage> Create(int width, int height, std::string* error);
    ~OffscreenImage();

    platform::Surface& Surface();
    bool SavePng(const std::string& path, std::string* error) const;
    ColorRef Pixel(int x, int y) const;

  private:
    struct Parts;
    explicit OffscreenImage(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace orvanel::platform::qt
