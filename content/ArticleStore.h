// The article store: an article number in, a freshly decompressed article out.
//
// Owns: LoadArticle, UnCompress and the article resource header. Uses the resource container
// and the standard library. Nothing is cached: every request finds, checks and decompresses
// the resource again, and the caller owns the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/ResourceContainer.h"

namespace orvanel {

// Failure codes of LoadArticle and UnCompress.
namespace LoadCode {
inline constexpr int NoResource = 1;
inline constexpr int Unloadable = 2;   // empty resource, or no memory for the output
inline constexpr int BadHeader = 3;    // record length below 5, or compressed size 0
inline constexpr int BadSize = 4;      // uncompressed size 0
inline constexpr int ShortStream = 5;  // the stream ended (or broke) before the output was full
inline constexpr int Damaged = 6;      // the resource's checksum does not match its bytes
inline constexpr int Changed = 7;      // the volume file was changed on disk since it was opened
const char* Meaning(int code);
}  // namespace LoadCode

inline constexpr int kDefaultArticleCount = 484;  // the built-in volume's
inline constexpr int kContentsArticle = 31767;    // asks for resource 32767, the contents
inline constexpr std::uint16_t kContentsId = 32767;
// Articles end below the contents: 1000 + n stays under 32767.
inline constexpr int kMaxArticles = kContentsArticle - 1;
// A contents too long for one resource goes on in resources 32768, 32769, ...: its texts,
// joined in order, are the records. This many parts at most (with 15,883 pages of names up to
// 250 bytes, it needs fewer than 70).
inline constexpr int kMaxContentsParts = 256;
inline constexpr std::uint16_t kArticleIdBase = 1000;
inline constexpr std::size_t kArticleHeaderSize = 10;
inline constexpr std::size_t kArticleTrailerSize = 4;

// A decompressed article: Size bytes of text followed by zero bytes. The zeros go a little
// past the single terminator the format asks for, so that a walk over the records of even a
// damaged text always meets a StyleByte of 0 inside the buffer.
inline constexpr std::size_t kTextPadding = 4;
struct ArticleText {
    std::unique_ptr<std::uint8_t[]> Bytes;
    std::uint16_t Size = 0;

    explicit operator bool() const { return Bytes != nullptr; }
    const std::uint8_t* data() const { return Bytes.get(); }
    std::span<const std::uint8_t> span() const { return {Bytes.get(), Size}; }
};

// Called with the text of the message the user must see when a stream is damaged.
using Alert = std::function<void(std::u16string_view text)>;
inline constexpr std::u16string_view kStreamErrorText = u"UnCompress() buffer error!";

// Decodes the token stream into a new buffer of outputLength bytes (plus the zero padding).
// Never reads outside the source or writes outside the output, whatever the input.
// On failure returns an empty text, stores the code in *code when given, and for a damaged
// stream (code 5) calls alert.
ArticleText UnCompress(std::span<const std::uint8_t> source, std::size_t outputLength,
                       int* code = nullptr, const Alert& alert = {});

// The token loop alone: fills out[0, outputLength) and returns 0, or 5 when the stream runs
// out first or holds a copy that reaches before the output's start.
int DecodeTokens(const std::uint8_t* source, std::size_t sourceLength, std::uint8_t* out,
                 std::size_t outputLength);

// The 10-byte header of an article resource (big-endian fields).
struct ArticleHeader {
    std::uint16_t RecordLength = 0;
    std::uint16_t Reserved1 = 0;
    std::uint16_t Reserved2 = 0;
    std::uint16_t CompressedSize = 0;
    std::uint16_t UncompressedSize = 0;
};
ArticleHeader ReadArticleHeader(std::span<const std::uint8_t> resource);  // needs >= 10 bytes

// Decompresses an article resource as LoadArticle does once it has found it: used directly
// to report on a damaged file, whatever its checksum says.
ArticleText DecodeArticleResource(std::span<const std::uint8_t> resource, int* code = nullptr,
                                  const Alert& alert = {});

// Checks that paragraph records run to the three closing zeros inside the text; returns an
// empty string when they do, else what is wrong.
std::string CheckArticleRecords(std::span<const std::uint8_t> text);
// Checks that contents records (key, flags, level, name and its 0) run to the five closing
// zeros inside the block.
std::string CheckContentsRecords(std::span<const std::uint8_t> block);

// Lays out an article resource around a compressed stream, as the volume tool stores it.
std::vector<std::uint8_t> MakeArticleResource(std::span<const std::uint8_t> compressed,
                                              std::uint16_t uncompressedSize,
                                              std::uint16_t reserved1, std::uint16_t reserved2);

// The number of articles a container holds: the highest n for which resource 1000 + n is
// there, the contents (32767) not counted. Reads the index only.
int CountArticles(const ResourceContainer& volume);

// The number of resources the contents takes: 32767 and the continuations after it without a
// gap (0 when there is no 32767). Reads the index only.
int CountContentsParts(const ResourceContainer& volume);

class ArticleStore {
  public:
    ArticleStore(const ResourceContainer& volume, Alert alert)
        : volume_(volume),
          alert_(std::move(alert)),
          articleCount_(CountArticles(volume)),
          contentsParts_(CountContentsParts(volume)) {}

    // The volume's resources, for what else it holds (its book information).
    const ResourceContainer& Resources() const { return volume_; }

    // The number of articles (twice the pages); paging wraps and searches circle at it.
    int ArticleCount() const { return articleCount_; }

    // Article n is raw data resource (1000 + n) truncated to 16 bits; numbers below 1 return
    // nothing and leave *code alone.
    ArticleText LoadArticle(int number, int* code = nullptr) const;

    // The whole contents: every part decompressed and joined. Empty, with *code set, when any
    // part cannot be read; a part holds at most 65,535 bytes, the whole is not limited to that.
    std::vector<std::uint8_t> LoadContents(int* code = nullptr) const;

  private:
    const ResourceContainer& volume_;
    Alert alert_;
    int articleCount_ = 0;
    int contentsParts_ = 0;
};

}  // namespace orvanel
