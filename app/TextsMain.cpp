// orvanel-texts: writes every text of the interface a volume's reader shows (its menus,
// dialogs and strings, and the reader's own messages) as rows of context, where it comes from
// and the English text (base/TextRows.h), for orvanel-catalogue to bring into the catalogues.
//
//   orvanel-texts VOLUME > texts.tsv
#include <iostream>
#include <string>
#include <vector>

#include "app/InterfaceTexts.h"
#include "base/TextRows.h"
#include "base/Utf.h"
#include "content/InterfaceResources.h"
#include "content/Volume.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: orvanel-texts VOLUME\n";
        return 2;
    }
    std::string error;
    const auto volume = orvanel::Volume::OpenFile(argv[1], &error);
    if (!volume) {
        std::cerr << "orvanel-texts: " << error << "\n";
        return 1;
    }
    std::vector<orvanel::base::TextRow> rows;
    for (const orvanel::InterfaceText& t :
         orvanel::InterfaceTexts(orvanel::InterfaceResources(volume->Resources())))
        rows.push_back({t.Context, t.Where, orvanel::base::Utf8Of(t.Text)});
    std::cout << orvanel::base::FormatTextRows(rows);
    return std::cout ? 0 : 1;
}
