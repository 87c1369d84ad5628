// Arbitrary bytes as a volume: parsing must refuse or accept them without a fault, and every
// article of an accepted volume must load or fail with a known code, and its records walk
// inside the text; so must the contents, of one resource or several. The book information of
// any resource is read without a fault, and what reads writes back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/ArticleStore.h"
#include "content/BookInfo.h"
#include "content/Records.h"
#include "content/ResourceContainer.h"
#include "content/Volume.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The article number that LoadArticle turns into resource identifier id.
int ArticleNumberFor(std::uint16_t id) {
    return id > orvanel::kArticleIdBase ? id - orvanel::kArticleIdBase
                                        : id + 0x10000 - orvanel::kArticleIdBase;
}

void WalkRecords(const orvanel::ArticleText& text) {
    const std::uint8_t* const end = text.data() + text.Size + orvanel::kTextPadding;
    std::size_t total = 0;
    orvanel::ForEachRecord(text.data(), [&](const orvanel::ParagraphRecord& r) {
        Check(r.String + r.Length < end);
        total += r.Length + 3;
    });
    Check(total <= text.Size + orvanel::kTextPadding);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto volume = orvanel::ResourceContainer::Parse({data, size}, &error);
    if (!volume) {
        Check(!error.empty());
        return 0;
    }
    // A resource is handed out only when its checksum holds.
    for (const orvanel::ResourceEntry& e : volume->Entries()) {
        orvanel::ResourceBytes found;
        const orvanel::Lookup lookup = volume->Get(e.Type, e.Id, &found);
        const bool intact = orvanel::Crc32(volume->Bytes(e)) == e.Crc;
        Check(lookup == (intact ? orvanel::Lookup::Found : orvanel::Lookup::Damaged));
        if (intact) Check(found.data() == volume->Bytes(e).data() && found.size() == e.Size);
    }
    for (const orvanel::ResourceEntry& e : volume->Entries()) {
        std::string problem;
        const auto info = orvanel::ReadBookInfo(volume->Bytes(e), &problem);
        Check(info.has_value() == problem.empty());
        if (!info) continue;
        const auto bytes = orvanel::WriteBookInfo(*info, &problem);
        Check(bytes.has_value());
        const auto back = orvanel::ReadBookInfo(*bytes, &problem);
        Check(back && *back == *info);
    }
    std::string infoProblem;
    if (!orvanel::FindBookInfo(*volume, &infoProblem) &&
        volume->Entry(orvanel::kRcBookInfo, orvanel::kBookInfoId))
        Check(!infoProblem.empty());
    int articles = 0;
    std::string problem;
    if (!orvanel::CheckBookResources(*volume, &articles, &problem)) Check(!problem.empty());
    for (const orvanel::ResourceEntry& e : volume->CorruptEntries())
        Check(orvanel::Crc32(volume->Bytes(e)) != e.Crc);

    bool alerted = false;
    const orvanel::ArticleStore store(*volume, [&](std::u16string_view) { alerted = true; });
    for (const orvanel::ResourceEntry& e : volume->Entries()) {
        if (e.Type != orvanel::kRcData) continue;
        int code = 0;
        alerted = false;
        const orvanel::ArticleText text = store.LoadArticle(ArticleNumberFor(e.Id), &code);
        if (text) {
            Check(code == 0 && text.Size > 0);
            WalkRecords(text);
            orvanel::CheckArticleRecords(text.span());
            orvanel::CheckContentsRecords(text.span());
        } else {
            // The resource exists, so every failure but "no resource" is possible.
            Check(code >= orvanel::LoadCode::Unloadable && code <= orvanel::LoadCode::Damaged);
            Check(alerted == (code == orvanel::LoadCode::ShortStream));
        }
    }
    // The contents, joined from as many parts as follow 32767, walks as one block.
    int code = 0;
    const std::vector<std::uint8_t> contents = store.LoadContents(&code);
    Check(contents.empty() == (code != 0));
    Check(contents.size() <= std::size_t{0xFFFF} * orvanel::CountContentsParts(*volume));
    orvanel::CheckContentsRecords(contents);
    return 0;
}
