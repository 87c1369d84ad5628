/*
 * Reads and writes Qt Linguist .ts catalogues with Qt's XML stream classes, and merges texts into
 * a catalogue in memory. ReadCatalogue walks the TS, context and message elements, flattening each
 * message into a CatalogueEntry that carries its context's name. WriteCatalogue groups the flat
 * list back by context. AddTexts and FindEntry both match an entry by its context and source
 * together, so the same source in two contexts counts as two texts.
 */
#include "shell/CatalogueFile.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace orvanel::platform::qt {
namespace {

std::string S(const QStringView s) {
    return s.toString().toStdString();
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Called with the reader on a message's start; the loop ends at the message's end element, and any
// unknown child is skipped so the reader stays in step.
CatalogueEntry ReadMessage(QXmlStreamReader& xml, const std::string& context) {
    CatalogueEntry e;
    e.Context = context;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"source") {
            e.Source = S(xml.readElementText());
        } else if (xml.name() == u"translation") {
            e.Type = S(xml.attributes().value("type"));
            // IncludeChildElements joins the text of nested elements, such as numerus forms,
            // instead of stopping with an error.
            e.Translation = S(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (xml.name() == u"comment") {
            e.Comment = S(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    return e;
}

// Messages take the name read so far, so a message that comes before its context's name element
// gets an empty context.
void ReadContext(QXmlStreamReader& xml, Catalogue& catalogue) {
    std::string name;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"name")
            name = S(xml.readElementText());
        else if (xml.name() == u"message")
            catalogue.Entries.push_back(ReadMessage(xml, name));
        else
            xml.skipCurrentElement();
    }
}

}  // namespace

bool ReadCatalogue(const std::string& path, Catalogue* catalogue, std::string* error) {
    QFile file(Q(path));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": cannot be read";
        return false;
    }
    QXmlStreamReader xml(&file);
    *catalogue = {};
    if (!xml.readNextStartElement() || xml.name() != u"TS") {
        *error = path + ": not a catalogue (no TS element)";
        return false;
    }
    catalogue->Language = S(xml.attributes().value("language"));
    while (xml.readNextStartElement()) {
        if (xml.name() == u"context")
            ReadContext(xml, *catalogue);
        else
            xml.skipCurrentElement();
    }
    // A parse error makes every readNextStartElement loop return false, so one check here covers
    // all of them; the sentence reads "path:line: message".
    if (xml.hasError()) {
        *error = path + ":" + std::to_string(xml.lineNumber()) + ": " + S(xml.errorString());
        return false;
    }
    return true;
}

bool WriteCatalogue(const std::string& path, const Catalogue& catalogue, std::string* error) {
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves the old catalogue in place.
    QSaveFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = path + ": cannot be written";
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeDTD("<!DOCTYPE TS>");
    xml.writeStartElement("TS");
    xml.writeAttribute("version", "2.1");
    xml.writeAttribute("language", Q(catalogue.Language));
    // Contexts in the order first met, messages in theirs.
    std::vector<std::string> contexts;
    // With entries in contexts A, B, A, this gives [A, B], and A's element then holds the first
    // and third entries, each context keeping its own order.
    for (const CatalogueEntry& e : catalogue.Entries)
        if (std::find(contexts.begin(), contexts.end(), e.Context) == contexts.end())
            contexts.push_back(e.Context);
    for (const std::string& context : contexts) {
        xml.writeStartElement("context");
        xml.writeTextElement("name", Q(context));
        for (const CatalogueEntry& e : catalogue.Entries) {
            if (e.Context != context) continue;
            xml.writeStartElement("message");
            xml.writeTextElement("source", Q(e.Source));
            // An empty comment or type is left out, and reading gives an empty string for a
            // missing one, so entries survive a round trip.
            if (!e.Comment.empty()) xml.writeTextElement("comment", Q(e.Comment));
            xml.writeStartElement("translation");
            if (!e.Type.empty()) xml.writeAttribute("type", Q(e.Type));
            xml.writeCharacters(Q(e.Translation));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    if (!file.commit()) {
        *error = path + ": cannot be written";
        return false;
    }
    return true;
}

int AddTexts(Catalogue& catalogue, const std::vector<CatalogueEntry>& keys) {
    int added = 0;
    for (const CatalogueEntry& key : keys) {
        auto it = std::find_if(catalogue.Entries.begin(), catalogue.Entries.end(),
                               [&](const CatalogueEntry& e) {
                                   return e.Context == key.Context && e.Source == key.Source;
                               });
        if (it == catalogue.Entries.end()) {
            // Fields in the struct's order: Context, Source, empty Translation, Type "unfinished",
            // Comment.
            catalogue.Entries.push_back({key.Context, key.Source, "", "unfinished", key.Comment});
            ++added;
            continue;
        }
        // A returning text with a translation becomes finished (empty type); one without a
        // translation becomes unfinished. A comment is only filled in where there was none.
        if (it->Type == "vanished" || it->Type == "obsolete")
            it->Type = it->Translation.empty() ? "unfinished" : "";
        if (it->Comment.empty()) it->Comment = key.Comment;
    }
    return added;
}

// Returns the first match as a pointer into Entries, which any push_back, as in AddTexts, can
// invalidate.
const CatalogueEntry* FindEntry(const Catalogue& catalogue, const std::string& context,
                                const std::string& source) {
    for (const CatalogueEntry& e : catalogue.Entries)
        if (e.Context == context && e.Source == source) return &e;
    return nullptr;
}

}  // namespace orvanel::platform::qt
