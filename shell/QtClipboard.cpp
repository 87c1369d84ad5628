/*
 * Moves text and RTF between the reader and the system clipboard through QMimeData. Outgoing text
 * is UTF-16 bytes, made into a QString with LF line ends outside Windows and published both as
 * plain text and as explicit UTF-8. RTF bytes are published unchanged under every name in
 * RtfTypes. Reading gives back the same byte forms: text converted to UTF-16 with CR LF, or the
 * RTF under the first name the owner offers.
 */
#include "shell/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

namespace orvanel::platform::qt {
namespace {

// The names RTF goes by, the most common first: readers ask for one or the other.
QStringList RtfTypes() {
    return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
            QString::fromUtf16(kRtfFormatName)};
}

std::vector<std::uint8_t> Bytes(const char* data, qsizetype size) {
    return std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(data),
                                     reinterpret_cast<const std::uint8_t*>(data) + size);
}

void PutText(QMimeData& mime, std::span<const std::uint8_t> data) {
    // The bytes are UTF-16 code units in native order, and an odd trailing byte is dropped: 7
    // bytes give 3 units.
    std::u16string units(data.size() / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), data.data(), units.size() * 2);
    const QString text = SystemText(units);
    mime.setText(text);
    mime.setData(QStringLiteral("text/plain;charset=utf-8"), text.toUtf8());
}

void PutRtf(QMimeData& mime, std::span<const std::uint8_t> data) {
    const QByteArray rtf(reinterpret_cast<const char*>(data.data()),
                         static_cast<qsizetype>(data.size()));
    for (const QString& type : RtfTypes()) mime.setData(type, rtf);
}

}  // namespace

QString SystemText(std::u16string_view text) {
    QString out = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
#ifndef Q_OS_WIN
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return out;
}

std::u16string ReaderText(const QString& text) {
    QString out = text;
#ifndef Q_OS_WIN
    // Folding CR LF to LF first keeps an existing pair from becoming CR CR LF. "a\r\nb\nc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
#endif
    return {reinterpret_cast<const char16_t*>(out.utf16()), static_cast<std::size_t>(out.size())};
}

void QtClipboard::SetSelectionText(std::u16string_view text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The selection clipboard exists only on some systems. An empty text leaves the current
    // selection as it was.
    if (!clipboard || !clipboard->supportsSelection() || text.empty()) return;
    clipboard->setText(SystemText(text), QClipboard::Selection);
}

std::optional<std::vector<std::uint8_t>> QtClipboard::Read(ClipboardFormat format) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With another program owning the clipboard, Qt fetches its data here and waits for it.
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime) return std::nullopt;
    if (format == ClipboardFormat::UnicodeText) {
        if (!mime->hasText()) return std::nullopt;
        // The reader's own line ends, whoever wrote the text.
        const std::u16string text = ReaderText(mime->text());
        // Two bytes per UTF-16 unit, in native order, the same form PutText takes in.
        return Bytes(reinterpret_cast<const char*>(text.data()),
                     static_cast<qsizetype>(text.size() * 2));
    }
    // Names are tried in RtfTypes order, and the first one the owner offers wins.
    for (const QString& type : RtfTypes()) {
        if (!mime->hasFormat(type)) continue;
        const QByteArray rtf = mime->data(type);
        return Bytes(rtf.constData(), rtf.size());
    }
    return std::nullopt;
}

bool QtClipboard::Replace(ClipboardFormat format, std::span<const std::uint8_t> data) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    auto* mime = new QMimeData;
    if (format == ClipboardFormat::UnicodeText)
        PutText(*mime, data);
    else
        PutRtf(*mime, data);
    clipboard->setMimeData(mime);  // the clipboard owns the data from here on
    return true;
}

bool QtClipboard::ReplaceRtfAndText(std::span<const std::uint8_t> rtf,
                                    std::span<const std::uint8_t> text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    // One mime object carries both forms, so a program that asks for either one gets it from the
    // same copy.
    auto* mime = new QMimeData;
    PutRtf(*mime, rtf);
    PutText(*mime, text);
    clipboard->setMimeData(mime);
    return true;
}

}  // namespace orvanel::platform::qt
