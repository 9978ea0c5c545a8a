/*
 * Loads a controller-supplied SVG drawing with pugixml and strips whatever could run or fetch. It
 * then indexes the elements whose ids read kind_number, so the map window can hit-test them and
 * recolour them from the live state. TDoc holds the parsed document, plus each listed element's
 * node and original style, kept in the same order as fElements. It also holds the node and style
 * of each of the four layers. SetState and SetLayerVisible only store values. Svg applies them by
 * rewriting style attributes in the stored document, always starting from the saved originals, so
 * repeated calls do not pile up fills.
 */
#include "link/CrossMap.h"

#include <QRegularExpression>

#include <pugixml.hpp>

#include <sstream>

namespace {

// Colours shared with the state diagrams, so a group looks the same in both windows.
const char *const GreenColour = "#8ae35c";
const char *const AmberColour = "#ffef6c";
const char *const RedColour = "#ff4732";
const char *const RedAmberColour = "#ff9b50";
const char *const DetectorOnColour = "#0000ff";
const char *const DetectorPinkColour = "#e989c7";

// Only the low three bits choose a colour: 1, 2, 4 and 6 give green, amber, red and red-amber. For
// example, 0x0C masks to 4 and draws red. Any other value returns null, and the element keeps its
// own style.
const char *GroupColour(quint8 state)
{
    switch (state & 0x07) {
    case 1:
        return GreenColour;
    case 2:
        return AmberColour;
    case 4:
        return RedColour;
    case 6:
        return RedAmberColour;
    default:
        return nullptr;
    }
}

const char *DetectorColour(quint8 state)
{
    // Bit 3 wins over bit 0: a state of 9 draws pink, 1 draws blue, and 0 keeps the drawing's own
    // fill.
    if (state & 0x08)
        return DetectorPinkColour;
    if (state & 0x01)
        return DetectorOnColour;
    return nullptr;
}

bool IsExternalReference(const char *value)
{
    // Only references into the document itself are kept.
    return value[0] != '#';
}

// Removes what could run or fetch: script elements, on* attributes, outside references.
void Clean(pugi::xml_node node)
{
    // next is taken before the child may be removed, because a removed node can no longer lead to
    // its sibling; the attribute loop does the same.
    for (pugi::xml_node child = node.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_element) {
            // Names are lowercased, so "SCRIPT", "svg:script" and "foreignObject" all match.
            const QString name = QString::fromUtf8(child.name()).toLower();
            if (name == QLatin1String("script") || name.endsWith(QLatin1String(":script")) ||
                name == QLatin1String("foreignobject")) {
                node.remove_child(child);
            } else {
                for (pugi::xml_attribute a = child.first_attribute(); a;) {
                    pugi::xml_attribute nextAttribute = a.next_attribute();
                    const QString an = QString::fromUtf8(a.name()).toLower();
                    // Any attribute whose name begins with "on" is removed, whatever follows, e.g.
                    // onclick or onLoad.
                    const bool event = an.startsWith(QLatin1String("on"));
                    const bool reference =
                        (an == QLatin1String("href") || an.endsWith(QLatin1String(":href"))) &&
                        IsExternalReference(a.value());
                    if (event || reference)
                        child.remove_attribute(a);
                    a = nextAttribute;
                }
                // Only kept elements are descended into; a removed element goes with its whole
                // subtree.
                Clean(child);
            }
        } else if (child.type() == pugi::node_pi || child.type() == pugi::node_doctype) {
            // Stylesheet instructions and entity declarations may point outside.
            node.remove_child(child);
        }
        child = next;
    }
}

} // namespace

struct TCrossMap::TDoc
{
    pugi::xml_document doc;
    // Per element, its node and the style it came with, restored where the state has no value.
    struct TNode
    {
        pugi::xml_node node;
        std::string style;
    };
    std::vector<TNode> nodes; // parallel to fElements
    pugi::xml_node layers[LayerCount];
    std::string layerStyle[LayerCount];
};

// Detector ids are 1-based. Id 3 reads entry 2, so with inductions {0, 0, 9} it is on (9 & 1 = 1);
// id 0, or an id past the end, reads as off.
bool TCMDetector::IsOn() const
{
    const QByteArray &inductions = fParent->CurrentState().inductions;
    if (fId < 1 || fId > inductions.size())
        return false;
    return (quint8(inductions.at(fId - 1)) & 0x01) != 0;
}

const QHash<QString, TCMElement::TKind> &TypeNamesMap()
{
    static const QHash<QString, TCMElement::TKind> map = {
        {QStringLiteral("button"), TCMElement::Detector},
        {QStringLiteral("detector"), TCMElement::Detector},
        {QStringLiteral("group"), TCMElement::Group},
        {QStringLiteral("arrow"), TCMElement::Arrow},
        {QStringLiteral("stream"), TCMElement::Stream}};
    return map;
}

TCrossMap::TCrossMap() = default;
TCrossMap::~TCrossMap() = default;

QString TCrossMap::LayerId(TLayer layer)
{
    static const char *const ids[LayerCount] = {"detectorsName", "detectorsNumber", "groupsName",
                                                "groupsNumber"};
    return QString::fromLatin1(ids[layer]);
}

QString TCrossMap::LoadFromString(const QByteArray &svg)
{
    // The old map is dropped first, so a refused drawing leaves Loaded() false and no elements.
    fElements.clear();
    fDoc.reset();
    auto doc = std::make_unique<TDoc>();
    // No entity expansion beyond the predefined ones, no DOCTYPE processing.
    const pugi::xml_parse_result result =
        doc->doc.load_buffer(svg.constData(), size_t(svg.size()),
                             pugi::parse_default & ~pugi::parse_doctype & ~pugi::parse_pi);
    if (!result)
        return QStringLiteral("Niepoprawny plik SVG: %1")
            .arg(QString::fromUtf8(result.description()));
    pugi::xml_node root = doc->doc.document_element();
    const QString rootName = QString::fromUtf8(root.name());
    // Accepts a plain or namespace-prefixed root, e.g. "svg" or "svg:svg".
    if (rootName != QLatin1String("svg") && !rootName.endsWith(QLatin1String(":svg")))
        return QStringLiteral("Mapa nie jest rysunkiem SVG");
    // Cleaning starts at the document node, so top-level processing instructions and DOCTYPE nodes
    // are removed too, before any element is indexed.
    Clean(doc->doc);

    // A lowercase kind, an underscore, then one to six digits: "group_3" matches, while "Group_3"
    // and "group_1234567" do not.
    static const QRegularExpression idPattern(QStringLiteral("^([a-z]+)_([0-9]{1,6})$"));
    std::vector<std::unique_ptr<TCMElement>> elements;
    const auto walk = [&](auto &&self, pugi::xml_node node) -> void {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const QString id = QString::fromUtf8(child.attribute("id").value());
            for (int l = 0; l < LayerCount; ++l) {
                // The first element in document order with a layer's id wins; later elements with
                // the same id are ignored.
                if (id == LayerId(TLayer(l)) && !doc->layers[l]) {
                    doc->layers[l] = child;
                    doc->layerStyle[l] = child.attribute("style").value();
                }
            }
            const QRegularExpressionMatch m = idPattern.match(id);
            const auto type =
                m.hasMatch() ? TypeNamesMap().constFind(m.captured(1)) : TypeNamesMap().constEnd();
            const int number = m.hasMatch() ? m.captured(2).toInt() : 0;
            // "group_0" matches the pattern but is rejected for number 0, as is a kind not in
            // TypeNamesMap, such as "label_4".
            if (type != TypeNamesMap().constEnd() && number >= 1) {
                std::unique_ptr<TCMElement> e;
                switch (*type) {
                case TCMElement::Detector:
                    e = std::make_unique<TCMDetector>(this, number, id);
                    break;
                case TCMElement::Group:
                    e = std::make_unique<TCMGroup>(this, number, id);
                    break;
                case TCMElement::Arrow:
                    e = std::make_unique<TCMArrow>(this, number, id);
                    break;
                case TCMElement::Stream:
                    e = std::make_unique<TCMStream>(this, number, id);
                    break;
                }
                // The element and its node are pushed together, keeping nodes index-aligned with
                // fElements for Svg.
                elements.push_back(std::move(e));
                doc->nodes.push_back({child, child.attribute("style").value()});
            }
            // Descends into every element, listed or not, so elements nested inside listed ones
            // are found too.
            self(self, child);
        }
    };
    walk(walk, root);

    // The new document replaces the map only after the walk has finished.
    fDoc = std::move(doc);
    fElements = std::move(elements);
    return {};
}

bool TCrossMap::Loaded() const
{
    return fDoc != nullptr;
}

const TCMElement *TCrossMap::Find(TCMElement::TKind kind, int id) const
{
    // A linear search in document order; when ids are duplicated, the first match is returned.
    for (const auto &e : fElements) {
        if (e->Kind() == kind && e->Id() == id)
            return e.get();
    }
    return nullptr;
}

bool TCrossMap::HasLayer(TLayer layer) const
{
    return fDoc && fDoc->layers[layer];
}

void TCrossMap::SetState(const TCrossMapState &state)
{
    fCurrentState = state;
}

void TCrossMap::SetLayerVisible(TLayer layer, bool visible)
{
    fLayerVisible[layer] = visible;
}

QByteArray TCrossMap::Svg() const
{
    if (!fDoc)
        return {};
    // Rebuilds the style from the saved original each time, inserting a ';' before extra if
    // needed. For example, "stroke:red" with a green fill becomes "stroke:red;fill:#8ae35c". An
    // empty result removes the attribute.
    const auto setStyle = [](pugi::xml_node node, const std::string &original, const char *extra) {
        std::string style = original;
        if (extra) {
            if (!style.empty() && style.back() != ';')
                style += ';';
            style += extra;
        }
        pugi::xml_attribute a = node.attribute("style");
        if (style.empty()) {
            node.remove_attribute(a);
            return;
        }
        if (!a)
            a = node.append_attribute("style");
        a.set_value(style.c_str());
    };
    for (size_t i = 0; i < fElements.size(); ++i) {
        const TCMElement &e = *fElements[i];
        // Ids are 1-based. Detectors read the inductions array, and every other kind reads the
        // groups array at the same index. A missing entry leaves colour null, which restores the
        // original style.
        const int index = e.Id() - 1;
        const char *colour = nullptr;
        if (e.Kind() == TCMElement::Detector) {
            if (index < fCurrentState.inductions.size())
                colour = DetectorColour(quint8(fCurrentState.inductions.at(index)));
        } else if (index < fCurrentState.groups.size()) {
            colour = GroupColour(quint8(fCurrentState.groups.at(index)));
        }
        const std::string fill = colour ? std::string("fill:") + colour : std::string();
        setStyle(fDoc->nodes[i].node, fDoc->nodes[i].style, colour ? fill.c_str() : nullptr);
    }
    // A visible layer gets its original style back, while a hidden one gets display:none appended.
    // Layers start hidden until SetLayerVisible is called.
    for (int l = 0; l < LayerCount; ++l) {
        if (fDoc->layers[l])
            setStyle(fDoc->layers[l], fDoc->layerStyle[l],
                     fLayerVisible[l] ? nullptr : "display:none");
    }
    std::ostringstream out;
    // format_raw with an empty indent writes the tree without adding whitespace.
    fDoc->doc.save(out, "", pugi::format_raw);
    return QByteArray::fromStdString(out.str());
}
