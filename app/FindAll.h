// Find All in the reader: every hit of the search pattern listed beside the pages as the walk
// through the book finds them; choosing a row shows its page with the hit highlighted and the
// location box, as Search does, and Search Again goes on from there.
//
// Owns: the run behind the list (its hits, the count, the rows made when shown). Uses the book
// walk (search/FindAll.h), the hit context (export/HitContext.h) and the platform's list.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/App.h"
#include "export/HitContext.h"
#include "platform/FoundList.h"
#include "search/FindAll.h"

namespace orvanel {

inline constexpr std::uint16_t kFindAllTitleString = 305;  // "Find All"
inline constexpr std::uint16_t kHitCountString = 306;      // "%1 hits on %2 pages"
inline constexpr std::uint16_t kMainPaneString = 307;      // "main text"
inline constexpr std::uint16_t kCommentaryPaneString = 308;
inline constexpr int kArticlesPerSlice = 24;  // a slice of the walk between the window's events
// The hits listed before the list stops and offers to go on: a pattern such as "?" hits every
// letter of the book, and a list of them all would hold the whole book many times over.
inline constexpr std::size_t kFindAllLimit = 100'000;
inline constexpr char16_t kMoreHitsText[] = u"More than %1 hits (%2 pages listed)";
// What the list holds for each hit it lists, the words around it made only when shown.
static_assert(sizeof(FoundHit) < 32, "a listed hit is held in under 32 bytes");

class FindAllRun final : public platform::FoundListHandler {
  public:
    FindAllRun(App& app, std::span<const std::uint8_t> pattern);

    bool OnWork() override;
    platform::FoundRow Row(int index) override;
    void OnChoose(int index) override;
    // Lists up to kFindAllLimit hits more.
    void OnMore() override;

    const std::vector<FoundHit>& Hits() const { return hits_; }
    const HitCount& Count() const { return count_; }
    bool Done() const { return pending_.empty() && next_ > app_.store.ArticleCount(); }
    // Stopped at the limit, with more to list.
    bool Full() const { return hits_.size() >= limit_ && !Done(); }
    // The status line: the count, as the interface's string words it.
    std::u16string Status() const;

  private:
    const ArticleText& Article(int number);
    // Lists the hits up to the limit; the rest of them wait for OnMore.
    void Take(std::span<const FoundHit> found);

    App& app_;
    std::vector<std::uint8_t> pattern_;
    int next_ = 1;
    std::size_t limit_ = kFindAllLimit;
    std::vector<FoundHit> hits_;
    std::vector<FoundHit> pending_;  // the hits of the article the limit fell in, not listed
    HitCount count_;
    HitContextMaker context_;
    int loadedNumber_ = 0;  // the article the last row came from, kept for the next row
    ArticleText loaded_;
};

// The Find All command: lists the hits of the search pattern; with no pattern yet, opens the
// search dialog, whose Find All button comes back here.
void FindAll(App& app);

}  // namespace orvanel
