// The intersection map as the controller supplies it (an SVG drawing), reduced to what the
// tool honours: the clickable elements named by their ids ("detector_12", "group_3", ...),
// the four name/number layers, and recolouring from the live state. Nothing in the drawing
// runs or is fetched: scripts, event attributes and references outside the document are
// removed when it is read. The map window renders Svg() with QtSvg.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

struct TCrossMapState
{
    QByteArray groups;     // per group, the state byte of the live state
    QByteArray inductions; // per detector, 0..15
    QList<bool> outs;      // per 24 V output
};

class TCrossMap;

class TCMElement
{
public:
    enum TKind { Detector, Group, Arrow, Stream };

    TCMElement(const TCrossMap *parent, int id, QString svgId)
        : fId(id), fSvgId(std::move(svgId)), fParent(parent)
    {}
    virtual ~TCMElement() = default;
    virtual TKind Kind() const = 0;

    int Id() const { return fId; }
    // The id of the element in the drawing, for hit tests and bounds.
    const QString &SvgId() const { return fSvgId; }

protected:
    int fId;
    QString fSvgId;
    const TCrossMap *fParent;
};

class TCMDetector : public TCMElement
{
public:
    using TCMElement::TCMElement;
    TKind Kind() const override { return Detector; }
    // Bit 0 of the detector's entry in the current state; no entry reads as off.
    bool IsOn() const;
};

class TCMGroup : public TCMElement
{
public:
    using TCMElement::TCMElement;
    TKind Kind() const override { return Group; }
};

class TCMArrow : public TCMElement
{
public:
    using TCMElement::TCMElement;
    TKind Kind() const override { return Arrow; }
};

class TCMStream : public TCMElement
{
public:
    using TCMElement::TCMElement;
    TKind Kind() const override { return Stream; }
};

// Element type name (the part of an id before "_") to kind; "button" is a detector.
const QHash<QString, TCMElement::TKind> &TypeNamesMap();

class TCrossMap
{
public:
    enum TLayer { DetectorsName, DetectorsNumber, GroupsName, GroupsNumber, LayerCount };

    TCrossMap();
    ~TCrossMap();
    TCrossMap(const TCrossMap &) = delete;
    TCrossMap &operator=(const TCrossMap &) = delete;

    // Reads the drawing. Returns an empty text on success, else why it was refused (and the
    // map is then empty).
    QString LoadFromString(const QByteArray &svg);
    bool Loaded() const;

    const std::vector<std::unique_ptr<TCMElement>> &Elements() const { return fElements; }
    // The listed element of that kind and id, or none.
    const TCMElement *Find(TCMElement::TKind kind, int id) const;
    // Whether the drawing has this layer at all.
    bool HasLayer(TLayer layer) const;
    static QString LayerId(TLayer layer);

    const TCrossMapState &CurrentState() const { return fCurrentState; }
    void SetState(const TCrossMapState &state);
    bool LayerVisible(TLayer layer) const { return fLayerVisible[layer]; }
    void SetLayerVisible(TLayer layer, bool visible);

    // The cleaned drawing with the current state's colours and the layers' visibility.
    QByteArray Svg() const;

private:
    struct TDoc;
    std::unique_ptr<TDoc> fDoc;
    std::vector<std::unique_ptr<TCMElement>> fElements;
    TCrossMapState fCurrentState;
    bool fLayerVisible[LayerCount] = {false, false, false, false};
};
