/*
 * Creates, replaces and rebuilds the tolerances of the feature classes from small tables. A class
 * calls its Family, whose three functions pass a table to createDefault, setByName or reapply;
 * these find the row, run its builder and update the feature's tolerance list. Builders for new
 * tolerances leave the zones missing, while rebuilders take fresh actual values from the feature
 * and keep the old nominals and zones. gLastPositionTolKind is shared by the families: setByName
 * records the position kind picked, and the next default position tolerance follows it.
 */
#include "features/core/ToleranceBinding.h"

#include <new>

#include "containers/ForwardIterator.h"
#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "string/String.h"
#include "text/TextList.h"
#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/core/BiDirTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/FormTol.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RFSTol.h"
#include "tolerances/core/RunoutTol.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

// An index into a family's list of position kinds, written by setByName and read by
// rememberedKind. It starts at 0, the first kind of whichever family asks.
int32_t gLastPositionTolKind = 0;

namespace toleranceBinding {

namespace {

constexpr int16_t kMainCenterPane = 1023;
// Axis codes after the coordinates 0 to 2. Codes are not unique across kinds: 6 marks an angle
// here and a radius below, and a length is 7 for a slot or rectangle but 5 for a distance.
constexpr int16_t kAngleAxis = 6;
constexpr int16_t kDistanceLengthAxis = 5;
constexpr int16_t kLengthAxis = 7;
constexpr int16_t kWidthAxis = 8;
constexpr int16_t kDiameterAxis = 4;
constexpr int16_t kRadiusAxis = 6;
constexpr int32_t kTruePositionKind = 1;

void repaintCentrePane()
{
    // With no desktop there is no pane to refresh, so the tolerance functions can also run without
    // a user interface.
    if (!gDesktop.isValid())
        return;
    CountPtr<Control> pane;
    if (gDesktop->findChildById(kMainCenterPane, pane) && pane.isValid()) {
        pane->setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
    }
}

// The newest tolerance of the list (it is kept oldest first); empty when there is none.
CountPtr<Tol> newestTolerance(Feature& feature)
{
    ToleranceList list;
    CountPtr<Tol> newest;
    // Works on a copy of the list; if copying fails, newest stays empty, just as for a feature
    // without tolerances.
    if (feature.tolerances().copyTo(list))
        list.getPos(list.lastPos(), newest);
    return newest;
}

// Takes the result of a non-throwing new into a counted pointer. Builders return this pointer, and
// callers test it with isValid().
CountPtr<Tol> held(Tol* tolerance) { return CountPtr<Tol>(tolerance); }

// ---- Points and lines ----

// Coordinates in the order of the feature's projection; pointNominals takes the nominal position
// a point's result may supply.
void positionParts(Feature& feature, bool pointNominals, BiDirTol parts[3])
{
    for (int16_t i = 0; i < 3; ++i) {
        const double actual = axisValue(feature, i);
        // Outside the point case the nominal is the measured value itself, so the deviation starts
        // at zero: a line at X = 12.5 gets actual 12.5 and nominal 12.5.
        parts[i] = newPart(feature, i, actual, pointNominals ? feature.values().getNominalAxisValue(i, false) : actual);
    }
}

CountPtr<Tol> bidirPosition(Feature& feature, bool pointNominals)
{
    BiDirTol parts[3] = {BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0)};
    positionParts(feature, pointNominals, parts);
    BiDir2Tol* made = new (std::nothrow) BiDir2Tol(feature.getId(), feature.getType());
    // The non-throwing new can return null, so the values are set only on an object that exists.
    if (made != nullptr)
        made->setValues(parts[0], parts[1], parts[2], feature.values().getProjectionCode());
    return held(made);
}

CountPtr<Tol> truePosition(Feature& feature, bool pointNominals)
{
    BiDirTol parts[3] = {BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0)};
    positionParts(feature, pointNominals, parts);
    // Actuals and nominals are read back from the parts, which keeps the point and line rules for
    // nominals in positionParts alone. The zone starts missing.
    return held(new (std::nothrow)
                    RFSTol(feature.getId(), feature.getType(), parts[0].storedAct(), parts[1].storedAct(),
                           parts[2].storedAct(), parts[0].storedNom(), parts[1].storedNom(), parts[2].storedNom(),
                           kTolMissing, feature.values().getProjectionCode()));
}

CountPtr<Tol> pointBidir(Feature& feature) { return bidirPosition(feature, true); }
CountPtr<Tol> lineBidir(Feature& feature) { return bidirPosition(feature, false); }
CountPtr<Tol> pointTruePosition(Feature& feature) { return truePosition(feature, true); }
CountPtr<Tol> lineTruePosition(Feature& feature) { return truePosition(feature, false); }

// The builder of the remembered position kind in the class's own numbering (its position kinds in
// the order of its name list); the first kind for a number the class has no kind of.
CountPtr<Tol> rememberedKind(Feature& feature, std::initializer_list<Builder> kinds)
{
    // The number may have been set by a family with more kinds. Picking "TolLMC" on a circle
    // stores 3; a point has two kinds, so 3 is out of range and the point gets kind 0, the
    // bidirectional one. The test for negative numbers comes before the cast to an unsigned size.
    const bool known = gLastPositionTolKind >= 0 && size_t(gLastPositionTolKind) < kinds.size();
    return kinds.begin()[known ? gLastPositionTolKind : 0](feature);
}

CountPtr<Tol> pointPositionDefault(Feature& feature)
{
    return rememberedKind(feature, {pointBidir, pointTruePosition});
}

CountPtr<Tol> linePositionDefault(Feature& feature) { return rememberedKind(feature, {lineBidir, lineTruePosition}); }

// The reference default of an orientation kind: the nearest earlier feature that suits.
uint16_t referenceFor(Feature& feature, int32_t group, int32_t type)
{
    // Without a feature list the feature's own id serves as the reference, narrowed to the 16 bits
    // that the tolerance holds.
    return gFeatureList.isValid() ? gFeatureList->findReferenceFeature(feature.getId(), group, type)
                                  : static_cast<uint16_t>(feature.getId());
}

// A kind judged against a reference feature: zone missing, reference type 0, the default
// reference of its group and type.
template <class Kind, int32_t Group, int32_t Type>
CountPtr<Tol> orientation(Feature& feature)
{
    // Group and Type serve the search for the reference; the tolerance object itself gets just the
    // id that was found.
    return held(new (std::nothrow)
                    Kind(feature.getId(), feature.getType(), kTolMissing, 0, referenceFor(feature, Group, Type)));
}

CountPtr<Tol> parallelism(Feature& feature)
{
    return orientation<ParallelismTol, kTolGroupParallelism, kTolTypeParallelism>(feature);
}
CountPtr<Tol> perpendicularity(Feature& feature)
{
    return orientation<PerpendicularityTol, kTolGroupPerpendicularity, kTolTypePerpendicularity>(feature);
}
CountPtr<Tol> coplanarity(Feature& feature)
{
    // Coplanarity is filed in the parallelism group but searches for its reference by its own
    // type. A plane's parallelism slot is therefore filled by this kind.
    return orientation<CoplanarityTol, kTolGroupParallelism, kTolTypeCoplanarity>(feature);
}
CountPtr<Tol> concentricity(Feature& feature)
{
    return orientation<ConcentricityTol, kTolGroupConcentricity, kTolTypeConcentricity>(feature);
}
CountPtr<Tol> runout(Feature& feature) { return orientation<RunoutTol, kTolGroupRunout, kTolTypeRunout>(feature); }

// A form kind: the feature's form error, zone missing.
template <class Kind>
CountPtr<Tol> form(Feature& feature)
{
    // The form error is a measured amount without a nominal, so just the actual value and the
    // missing zone are passed.
    return held(new (std::nothrow) Kind(feature.getId(), feature.getType(), feature.values().getForm(), kTolMissing));
}

// An angle in [0, pi); as it came when it cannot be brought there.
double halfTurn(double angle)
{
    // Normalizes the local copy in place. A line has no sense of direction, so opposite directions
    // give one angle: 200 degrees, in radians, comes back as 20 degrees.
    normalizeHalfAngle(angle);
    return angle;
}
double lineAngleOf(Feature& feature) { return halfTurn(feature.values().getAngle()); }
double taperOf(Feature& feature) { return halfTurn(feature.values().getTaper()); }

// A line's angle or a cone's taper, nominal the actual.
template <class Kind, double (*Value)(Feature&)>
CountPtr<Tol> halfTurnAngle(Feature& feature)
{
    // Value is a template argument, so lines and cones share this builder: lineAngleOf supplies
    // the angle for one and taperOf the taper for the other. The value is read once and used as
    // both actual and nominal.
    const double angle = Value(feature);
    return held(new (std::nothrow)
                    Kind(feature.getId(), feature.getType(), kAngleAxis, angle, angle, kTolMissing, kTolMissing, 0));
}

// The old tolerance's first three parts carried onto the present coordinates.
void carriedCentre(Feature& feature, const BiDirTol& x, const BiDirTol& y, const BiDirTol& z, BiDirTol parts[3])
{
    const BiDirTol* old[3] = {&x, &y, &z};
    // Old parts are matched to axes by position: x to axis 0, y to 1 and z to 2. Each new part has
    // today's coordinate beside the old nominal and zones.
    for (int16_t i = 0; i < 3; ++i)
        parts[i] = carriedPart(feature, i, axisValue(feature, i), *old[i]);
}

CountPtr<Tol> rebuildBidir(Feature& feature, const BiDirTol& x, const BiDirTol& y, const BiDirTol& z,
                           int32_t projection)
{
    BiDirTol parts[3] = {BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0)};
    carriedCentre(feature, x, y, z, parts);
    // The caller chooses the projection, because points and lines differ in where they take it
    // from.
    return held(new (std::nothrow)
                    BiDir2Tol(feature.getId(), feature.getType(), parts[0], parts[1], parts[2], projection));
}

// A point keeps the projection stored in its old tolerance. An old tolerance of another class
// yields an empty pointer, which reapply takes as nothing to add.
CountPtr<Tol> rebuildPointBidir(Feature& feature, Tol& old)
{
    const BiDir2Tol* bidir = tolAs<BiDir2Tol>(&old);
    return bidir == nullptr
               ? CountPtr<Tol>()
               : rebuildBidir(feature, bidir->getXTol(), bidir->getYTol(), bidir->getZTol(), bidir->getProjection());
}

// Unlike a point, a line takes the projection of its present result, so a line measured anew in
// another plane gets a tolerance for that plane.
CountPtr<Tol> rebuildLineBidir(Feature& feature, Tol& old)
{
    const BiDir2Tol* bidir = tolAs<BiDir2Tol>(&old);
    return bidir == nullptr ? CountPtr<Tol>()
                            : rebuildBidir(feature, bidir->getXTol(), bidir->getYTol(), bidir->getZTol(),
                                           feature.values().getProjectionCode());
}

// A point's three-value tolerance comes back as a position tolerance of its first three parts.
CountPtr<Tol> rebuildPointBidir3(Feature& feature, Tol& old)
{
    const BiDirPartsTol* parts = tolAs<BiDirPartsTol>(&old);
    return parts == nullptr
               ? CountPtr<Tol>()
               : rebuildBidir(feature, parts->getXTol(), parts->getYTol(), parts->getZTol(), parts->getProjection());
}

CountPtr<Tol> rebuildTruePosition(Feature& feature, Tol& old)
{
    const RFSTol* rfs = tolAs<RFSTol>(&old);
    if (rfs == nullptr)
        return CountPtr<Tol>();
    // The three coordinates are read afresh; the nominals, the zone and the projection come from
    // the old tolerance, so a new measurement is judged against the same target.
    return held(new (std::nothrow) RFSTol(
        feature.getId(), feature.getType(), axisValue(feature, 0), axisValue(feature, 1), axisValue(feature, 2),
        rfs->storedXNom(), rfs->storedYNom(), rfs->storedZNom(), rfs->storedZone(), rfs->getProjection()));
}

// The zone and the reference id kept; the reference type back to 0.
template <class Kind>
CountPtr<Tol> rebuildOrientation(Feature& feature, Tol& old)
{
    const Kind* o = tolAs<Kind>(&old);
    // The reference is not searched for again, so a choice of reference survives the rebuild even
    // if another feature would now suit better.
    return o == nullptr
               ? CountPtr<Tol>()
               : held(new (std::nothrow) Kind(feature.getId(), feature.getType(), o->storedZone(), 0, o->getRefId()));
}

// Pairs the present form error with the old zone. For example, a zone of 0.05 stays 0.05 while the
// error changes from 0.02 to 0.03.
template <class Kind>
CountPtr<Tol> rebuildForm(Feature& feature, Tol& old)
{
    const Kind* f = tolAs<Kind>(&old);
    return f == nullptr ? CountPtr<Tol>()
                        : held(new (std::nothrow) Kind(feature.getId(), feature.getType(), feature.values().getForm(),
                                                       f->storedZone()));
}

// Uses the same Value function as halfTurnAngle, so the new actual is normalized the same way as
// when the tolerance was created. The nominal and both zones are carried over.
template <class Kind, double (*Value)(Feature&)>
CountPtr<Tol> rebuildHalfTurnAngle(Feature& feature, Tol& old)
{
    const Kind* a = tolAs<Kind>(&old);
    return a == nullptr ? CountPtr<Tol>()
                        : held(new (std::nothrow) Kind(feature.getId(), feature.getType(), kAngleAxis, Value(feature),
                                                       a->storedNom(), a->storedLowerZone(), a->storedUpperZone(), 0));
}

void pointCreate(Feature& feature, int32_t group)
{
    // Points have a default for the position group alone; a request for another group creates
    // nothing.
    createDefault(feature, group, {{kTolGroupPosition, pointPositionDefault}});
}

void pointName(Feature& feature, const String& name)
{
    // The last number in a row must be the builder's place in pointPositionDefault: 0
    // bidirectional, 1 true position. Reordering one list without the other would make the
    // remembered kind pick the wrong builder.
    setByName(feature, name,
              {{"TolBidir", kTolGroupPosition, pointBidir, 0},
               {"TolTruePos", kTolGroupPosition, pointTruePosition, kTruePositionKind}});
}

void pointReapply(Feature& feature, const CountPtr<Tol>& old)
{
    // Rows are chosen by the old tolerance's type, so three types end in the one position group.
    // The three-value type is turned into the two-value position kind on the way.
    reapply(feature, old,
            {{kTolTypeBiDir2, kTolGroupPosition, rebuildPointBidir},
             {kTolTypeBiDir3, kTolGroupPosition, rebuildPointBidir3},
             {kTolTypeRfs, kTolGroupPosition, rebuildTruePosition}});
}

void lineCreate(Feature& feature, int32_t group)
{
    // The position default follows the remembered kind; the other four groups have one fixed
    // builder each.
    createDefault(feature, group,
                  {{kTolGroupPosition, linePositionDefault},
                   {kTolGroupParallelism, parallelism},
                   {kTolGroupPerpendicularity, perpendicularity},
                   {kTolGroupStraightness, form<StraightnessTol>},
                   {kTolGroupAngle, halfTurnAngle<LineAngleTol, lineAngleOf>}});
}

void lineName(Feature& feature, const String& name)
{
    // Names exist here for the position kinds only. The other line tolerances come from
    // lineCreate, by group.
    setByName(feature, name,
              {{"TolBidir", kTolGroupPosition, lineBidir, 0},
               {"TolTruePos", kTolGroupPosition, lineTruePosition, kTruePositionKind}});
}

void lineReapply(Feature& feature, const CountPtr<Tol>& old)
{
    // This table must keep a row for each type that the line's builders can make, since reapply
    // drops nothing but also rebuilds nothing for a type without a row.
    reapply(feature, old,
            {{kTolTypeBiDir2, kTolGroupPosition, rebuildLineBidir},
             {kTolTypeRfs, kTolGroupPosition, rebuildTruePosition},
             {kTolTypeParallelism, kTolGroupParallelism, rebuildOrientation<ParallelismTol>},
             {kTolTypePerpendicularity, kTolGroupPerpendicularity, rebuildOrientation<PerpendicularityTol>},
             {kTolTypeStraightness, kTolGroupStraightness, rebuildForm<StraightnessTol>},
             {kTolTypeLineAngle, kTolGroupAngle, rebuildHalfTurnAngle<LineAngleTol, lineAngleOf>}});
}

// ---- Round features: circles, arcs, spheres and cylinders ----

// Whether a class's new position tolerances hold the radius (else the diameter); the defaults
// where there are no settings are those of the settings.
using SizeChoice = bool (*)();
// Read at the moment a tolerance is made. Without settings circles take the diameter.
bool circleRadius() { return gSetupSettings.isValid() && gSetupSettings->getCircleRadDiam(); }
// Arcs differ from circles and spheres: without settings they take the radius.
bool arcRadius() { return !gSetupSettings.isValid() || gSetupSettings->getArcRadDiam(); }
bool sphereRadius() { return gSetupSettings.isValid() && gSetupSettings->getSphereRadDiam(); }

// The size part: the radius, or twice it for a diameter; with old, its nominal and zones carried.
BiDirTol sizePart(Feature& feature, bool radius, const BiDirTol* old)
{
    const int16_t axis = radius ? kRadiusAxis : kDiameterAxis;
    // The size and its axis code change together. A radius of 5 gives axis 6 and size 5 as a
    // radius, or axis 4 and size 10 as a diameter. For a new part the nominal equals that size.
    const double size = feature.values().getRadius() * (radius ? 1.0 : 2.0);
    return old != nullptr ? carriedPart(feature, axis, size, *old) : newPart(feature, axis, size, size);
}

// A boss when the result has its material inside; withoutResult when there is no result.
bool materialBoss(Feature& feature, bool withoutResult)
{
    CountPtr<MathFeat> result = feature.getMathFeat();
    // The fallback matters only without a result; the maximum material builder passes false and
    // the least material builder true.
    return result.isValid() ? result->traits().getMaterial() == 1 : withoutResult;
}

template <SizeChoice Radius>
CountPtr<Tol> bidirWithSize(Feature& feature)
{
    // The setting is read once, so that the size part and the flag stored beside it can't disagree
    // about radius or diameter.
    const bool radius = Radius();
    BiDirTol parts[3] = {BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0)};
    positionParts(feature, false, parts);
    BiDir2WithSizeTol* made = new (std::nothrow) BiDir2WithSizeTol(feature.getId(), feature.getType());
    // The object is filled only if the allocation succeeded; otherwise the null goes on to the
    // caller as an empty pointer.
    if (made != nullptr)
        made->setValues(parts[0], parts[1], parts[2], sizePart(feature, radius, nullptr), radius,
                        feature.values().getProjectionCode());
    return held(made);
}

template <class Kind>
CountPtr<Tol> sizedTruePosition(Feature& feature, bool radius, bool boss)
{
    // The coordinates are passed twice below, first as actuals and then as nominals, so the
    // position error of a new tolerance starts at zero.
    const double x = axisValue(feature, 0), y = axisValue(feature, 1), z = axisValue(feature, 2);
    return held(new (std::nothrow)
                    Kind(feature.getId(), feature.getType(), x, y, z, x, y, z, kTolMissing,
                         sizePart(feature, radius, nullptr), boss, radius, feature.values().getProjectionCode()));
}

template <SizeChoice Radius>
CountPtr<Tol> rfsWithSize(Feature& feature)
{
    // This kind is given a boss flag of true without looking at the material.
    return sizedTruePosition<RFSWithSizeTol>(feature, Radius(), true);
}
template <SizeChoice Radius>
CountPtr<Tol> mmcWithSize(Feature& feature)
{
    // Here the boss flag follows the material of the result, and false is used when there is no
    // result.
    return sizedTruePosition<MMCTol>(feature, Radius(), materialBoss(feature, false));
}
template <SizeChoice Radius>
CountPtr<Tol> lmcWithSize(Feature& feature)
{
    return sizedTruePosition<LMCTol>(feature, Radius(), materialBoss(feature, true));
}

// The size kept as the old tolerance held it (radius or diameter), whatever the setting says now.
CountPtr<Tol> rebuildBidirWithSize(Feature& feature, Tol& old)
{
    const BiDir2WithSizeTol* b = tolAs<BiDir2WithSizeTol>(&old);
    if (b == nullptr)
        return CountPtr<Tol>();
    BiDirTol parts[3] = {BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0)};
    carriedCentre(feature, b->getXTol(), b->getYTol(), b->getZTol(), parts);
    // A local copy gives sizePart an address to read the old nominal and zones from. The old
    // radius flag also decides whether the new actual is doubled, so nominal and actual stay
    // comparable: an old diameter nominal of 10 meets a new actual of twice the radius.
    const BiDirTol oldSize = b->getSizeTol();
    return held(new (std::nothrow)
                    BiDir2WithSizeTol(feature.getId(), feature.getType(), parts[0], parts[1], parts[2],
                                      sizePart(feature, b->isRadius(), &oldSize), b->isRadius(), b->getProjection()));
}

template <class Kind>
CountPtr<Tol> rebuildSizedTruePosition(Feature& feature, Tol& old)
{
    const Kind* k = tolAs<Kind>(&old);
    if (k == nullptr)
        return CountPtr<Tol>();
    // The boss flag, like the radius flag, comes from the old tolerance. The material of the
    // present result is not consulted again.
    const BiDirTol oldSize = k->getSizeTol();
    return held(new (std::nothrow)
                    Kind(feature.getId(), feature.getType(), axisValue(feature, 0), axisValue(feature, 1),
                         axisValue(feature, 2), k->storedXNom(), k->storedYNom(), k->storedZNom(), k->storedZone(),
                         sizePart(feature, k->isRadius(), &oldSize), k->isBoss(), k->isRadius(), k->getProjection()));
}

// Circles and arcs, each with its own size setting.
template <SizeChoice Radius>
CountPtr<Tol> roundPositionDefault(Feature& feature)
{
    // The order here is the numbering used by roundName: 0 bidirectional, 1 true position, 2 MMC,
    // 3 LMC. The two lists must change together.
    return rememberedKind(feature,
                          {bidirWithSize<Radius>, rfsWithSize<Radius>, mmcWithSize<Radius>, lmcWithSize<Radius>});
}

template <SizeChoice Radius>
void roundCreate(Feature& feature, int32_t group)
{
    // Both circles and arcs use this table; Radius affects the position row only, as the other
    // three kinds hold no size.
    createDefault(feature, group,
                  {{kTolGroupPosition, roundPositionDefault<Radius>},
                   {kTolGroupConcentricity, concentricity},
                   {kTolGroupCircularity, form<FormTol>},
                   {kTolGroupRunout, runout}});
}

template <SizeChoice Radius>
void roundName(Feature& feature, const String& name)
{
    // Each row's number repeats the builder's index in roundPositionDefault, so picking "TolMMC"
    // stores 2 and the next circle's default is an MMC tolerance.
    setByName(feature, name,
              {{"TolBidir", kTolGroupPosition, bidirWithSize<Radius>, 0},
               {"TolTruePos", kTolGroupPosition, rfsWithSize<Radius>, 1},
               {"TolMMC", kTolGroupPosition, mmcWithSize<Radius>, 2},
               {"TolLMC", kTolGroupPosition, lmcWithSize<Radius>, 3}});
}

// Needs no size setting, because the rebuilders take radius or diameter from the old tolerance.
// One function therefore serves both circles and arcs.
void roundReapply(Feature& feature, const CountPtr<Tol>& old)
{
    reapply(feature, old,
            {{kTolTypeBiDir2WithSize, kTolGroupPosition, rebuildBidirWithSize},
             {kTolTypeRfsWithSize, kTolGroupPosition, rebuildSizedTruePosition<RFSWithSizeTol>},
             {kTolTypeMmc, kTolGroupPosition, rebuildSizedTruePosition<MMCTol>},
             {kTolTypeLmc, kTolGroupPosition, rebuildSizedTruePosition<LMCTol>},
             {kTolTypeConcentricity, kTolGroupConcentricity, rebuildOrientation<ConcentricityTol>},
             {kTolTypeCircularity, kTolGroupCircularity, rebuildForm<FormTol>},
             {kTolTypeRunout, kTolGroupRunout, rebuildOrientation<RunoutTol>}});
}

CountPtr<Tol> spherePositionDefault(Feature& feature)
{
    // Spheres have two position kinds. A remembered 2 or 3 from a circle lies outside this list
    // and falls back to the bidirectional kind.
    return rememberedKind(feature, {bidirWithSize<sphereRadius>, rfsWithSize<sphereRadius>});
}

void sphereCreate(Feature& feature, int32_t group)
{
    createDefault(feature, group,
                  {{kTolGroupPosition, spherePositionDefault},
                   {kTolGroupConcentricity, concentricity},
                   {kTolGroupCircularity, form<FormTol>}});
}

void sphereName(Feature& feature, const String& name)
{
    // The numbers 0 and 1 match the order in spherePositionDefault.
    setByName(feature, name,
              {{"TolBidir", kTolGroupPosition, bidirWithSize<sphereRadius>, 0},
               {"TolTruePos", kTolGroupPosition, rfsWithSize<sphereRadius>, 1}});
}

void sphereReapply(Feature& feature, const CountPtr<Tol>& old)
{
    // The position rows are the circles' rebuilders, which work for spheres too because they read
    // their size through sizePart.
    reapply(feature, old,
            {{kTolTypeBiDir2WithSize, kTolGroupPosition, rebuildBidirWithSize},
             {kTolTypeRfsWithSize, kTolGroupPosition, rebuildSizedTruePosition<RFSWithSizeTol>},
             {kTolTypeConcentricity, kTolGroupConcentricity, rebuildOrientation<ConcentricityTol>},
             {kTolTypeCircularity, kTolGroupCircularity, rebuildForm<FormTol>}});
}

// Cylinders take the circles' size setting.
CountPtr<Tol> cylinderPositionDefault(Feature& feature)
{
    // Cylinders have no bidirectional kind, so their numbers run one lower than the circles': 0
    // true position, 1 MMC, 2 LMC.
    return rememberedKind(feature, {rfsWithSize<circleRadius>, mmcWithSize<circleRadius>, lmcWithSize<circleRadius>});
}

void cylinderCreate(Feature& feature, int32_t group)
{
    createDefault(feature, group,
                  {{kTolGroupPosition, cylinderPositionDefault},
                   {kTolGroupParallelism, parallelism},
                   {kTolGroupPerpendicularity, perpendicularity},
                   {kTolGroupCylindricity, form<CylindricityTol>}});
}

void cylinderName(Feature& feature, const String& name)
{
    // The stored numbers are the cylinder's own, matching cylinderPositionDefault and not
    // roundName: "TolMMC" stores 1 here and 2 for a circle.
    setByName(feature, name,
              {{"TolTruePos", kTolGroupPosition, rfsWithSize<circleRadius>, 0},
               {"TolMMC", kTolGroupPosition, mmcWithSize<circleRadius>, 1},
               {"TolLMC", kTolGroupPosition, lmcWithSize<circleRadius>, 2}});
}

void cylinderReapply(Feature& feature, const CountPtr<Tol>& old)
{
    // A bidirectional tolerance has no row, in keeping with the kinds a cylinder can be given.
    reapply(feature, old,
            {{kTolTypeRfsWithSize, kTolGroupPosition, rebuildSizedTruePosition<RFSWithSizeTol>},
             {kTolTypeMmc, kTolGroupPosition, rebuildSizedTruePosition<MMCTol>},
             {kTolTypeLmc, kTolGroupPosition, rebuildSizedTruePosition<LMCTol>},
             {kTolTypeParallelism, kTolGroupParallelism, rebuildOrientation<ParallelismTol>},
             {kTolTypePerpendicularity, kTolGroupPerpendicularity, rebuildOrientation<PerpendicularityTol>},
             {kTolTypeCylindricity, kTolGroupCylindricity, rebuildForm<CylindricityTol>}});
}

// ---- Planes and cones: orientation, form and taper; no name but "None" ----

void planeCreate(Feature& feature, int32_t group)
{
    // The parallelism group is served by the coplanarity builder, so reapplying must look for the
    // coplanarity type, as planeReapply does.
    createDefault(feature, group,
                  {{kTolGroupPerpendicularity, perpendicularity},
                   {kTolGroupParallelism, coplanarity},
                   {kTolGroupFlatness, form<FlatnessTol>}});
}

// With an empty table setByName still handles "None" and the name already current; another name
// changes nothing.
void noNamedKind(Feature& feature, const String& name) { setByName(feature, name, {}); }

void planeReapply(Feature& feature, const CountPtr<Tol>& old)
{
    reapply(feature, old,
            {{kTolTypePerpendicularity, kTolGroupPerpendicularity, rebuildOrientation<PerpendicularityTol>},
             {kTolTypeFlatness, kTolGroupFlatness, rebuildForm<FlatnessTol>},
             {kTolTypeCoplanarity, kTolGroupParallelism, rebuildOrientation<CoplanarityTol>}});
}

void coneCreate(Feature& feature, int32_t group)
{
    createDefault(feature, group,
                  {{kTolGroupParallelism, parallelism},
                   {kTolGroupPerpendicularity, perpendicularity},
                   {kTolGroupAngle, halfTurnAngle<ConeAngleTol, taperOf>}});
}

void coneReapply(Feature& feature, const CountPtr<Tol>& old)
{
    // The taper is read through taperOf both here and in coneCreate, so both normalize it alike.
    reapply(feature, old,
            {{kTolTypeParallelism, kTolGroupParallelism, rebuildOrientation<ParallelismTol>},
             {kTolTypePerpendicularity, kTolGroupPerpendicularity, rebuildOrientation<PerpendicularityTol>},
             {kTolTypeConeAngle, kTolGroupAngle, rebuildHalfTurnAngle<ConeAngleTol, taperOf>}});
}

// ---- Slots and rectangles, distances ----

// The sizes after the coordinates: a slot's or rectangle's length and width, a distance's length.
struct Size {
    // The axis code written into the part, paired with the function that reads its value from the
    // feature.
    int16_t axis;
    double (*value)(Feature& feature);
};
double lengthOf(Feature& feature) { return feature.values().getLength(); }
double widthOf(Feature& feature) { return feature.values().getWidth(); }
// The order is fixed by sizedParts: entry 0 becomes part 3, the length, and entry 1 becomes part
// 4, the width.
constexpr Size kShapeSizes[2] = {{kLengthAxis, lengthOf}, {kWidthAxis, widthOf}};
constexpr Size kDistanceSizes[1] = {{kDistanceLengthAxis, lengthOf}};

// The coordinate parts and the sizes; with old, its parts' nominals and zones carried on.
void sizedParts(Feature& feature, const Size* sizes, int32_t sizeCount, const BiDirPartsTol* old,
                BiDirTol parts[BiDirPartsTol::kMostParts])
{
    // Old parts are laid out in the order of the new ones: coordinates, length, width. The width
    // is read only from a BiDir4Tol; otherwise a placeholder fills its place.
    const BiDirTol oldParts[BiDirPartsTol::kMostParts] = {
        old != nullptr ? old->getXTol() : BiDirTol(0, 0), old != nullptr ? old->getYTol() : BiDirTol(0, 0),
        old != nullptr ? old->getZTol() : BiDirTol(0, 0), old != nullptr ? old->getLengthTol() : BiDirTol(0, 0),
        old != nullptr && tolAs<BiDir4Tol>(old) != nullptr ? tolAs<BiDir4Tol>(old)->getWidthTol() : BiDirTol(0, 0)};
    // For a slot sizeCount is 2 and i runs from 0 to 4: part 3 takes sizes[0], axis 7, and part 4
    // takes sizes[1], axis 8. For a distance it stops at part 3 with axis 5, leaving part 4 as the
    // caller made it.
    for (int32_t i = 0; i < 3 + sizeCount; ++i) {
        const int16_t axis = i < 3 ? int16_t(i) : sizes[i - 3].axis;
        const double actual = i < 3 ? axisValue(feature, axis) : sizes[i - 3].value(feature);
        parts[i] =
            old != nullptr ? carriedPart(feature, axis, actual, oldParts[i]) : newPart(feature, axis, actual, actual);
    }
}

// Serves both creation and rebuilding: a null old means fresh parts and the feature's projection,
// otherwise nominals, zones and projection are carried over.
CountPtr<Tol> shapeTolerance(Feature& feature, const BiDirPartsTol* old)
{
    BiDirTol p[BiDirPartsTol::kMostParts] = {BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0),
                                             BiDirTol(0, 0)};
    sizedParts(feature, kShapeSizes, 2, old, p);
    const int32_t projection = old != nullptr ? old->getProjection() : feature.values().getProjectionCode();
    return held(new (std::nothrow) BiDir4Tol(feature.getId(), feature.getType(), p[0], p[1], p[2], p[3], p[4],
                                             kTolTypeBiDir4, kTolGroupPosition, projection));
}

CountPtr<Tol> distanceTolerance(Feature& feature, const BiDirPartsTol* old)
{
    BiDirTol p[BiDirPartsTol::kMostParts] = {BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0), BiDirTol(0, 0),
                                             BiDirTol(0, 0)};
    // One size is requested, so four parts are filled and p[4] remains a placeholder that the
    // constructor below isn't given.
    sizedParts(feature, kDistanceSizes, 1, old, p);
    const int32_t projection = old != nullptr ? old->getProjection() : feature.values().getProjectionCode();
    return held(new (std::nothrow) BiDir3Tol(feature.getId(), feature.getType(), p[0], p[1], p[2], p[3],
                                             kTolTypeBiDir3Distance, kTolGroupDistance, projection));
}

CountPtr<Tol> shapeDefault(Feature& feature) { return shapeTolerance(feature, nullptr); }
CountPtr<Tol> distanceDefault(Feature& feature) { return distanceTolerance(feature, nullptr); }

CountPtr<Tol> rebuildShape(Feature& feature, Tol& old)
{
    // The cast to BiDir4Tol makes sure that an old width exists before shapeTolerance carries it
    // over.
    const BiDir4Tol* four = tolAs<BiDir4Tol>(&old);
    return four == nullptr ? CountPtr<Tol>() : shapeTolerance(feature, four);
}

// A type-17 tolerance is read for its first four parts and comes back as type 16.
CountPtr<Tol> rebuildDistance(Feature& feature, Tol& old)
{
    // Cast to the base class of both distance types, so either is accepted. A width held by the
    // old tolerance is not carried on.
    const BiDirPartsTol* parts = tolAs<BiDirPartsTol>(&old);
    return parts == nullptr ? CountPtr<Tol>() : distanceTolerance(feature, parts);
}

CountPtr<Tol> angleDefault(Feature& feature)
{
    // Taken as the feature gives it, without the half-turn step used for lines and cones, because
    // an angle between features can be larger than that range.
    const double angle = feature.values().getAngle();
    return held(new (std::nothrow) AngleTol(feature.getId(), feature.getType(), kAngleAxis, angle, angle, kTolMissing,
                                            kTolMissing, 0));
}

CountPtr<Tol> rebuildAngle(Feature& feature, Tol& old)
{
    const AngleTol* a = tolAs<AngleTol>(&old);
    return a == nullptr ? CountPtr<Tol>()
                        : held(new (std::nothrow)
                                   AngleTol(feature.getId(), feature.getType(), kAngleAxis, feature.values().getAngle(),
                                            a->storedNom(), a->storedLowerZone(), a->storedUpperZone(), 0));
}

void shapeCreate(Feature& feature, int32_t group)
{
    createDefault(feature, group, {{kTolGroupPosition, shapeDefault}});
}
void shapeName(Feature& feature, const String& name)
{
    // The -1 keeps this choice out of gLastPositionTolKind, so naming a slot's tolerance doesn't
    // change the default of the next circle or point.
    setByName(feature, name, {{"TolBidir", kTolGroupPosition, shapeDefault, -1}});
}
void shapeReapply(Feature& feature, const CountPtr<Tol>& old)
{
    reapply(feature, old, {{kTolTypeBiDir4, kTolGroupPosition, rebuildShape}});
}

void angleCreate(Feature& feature, int32_t group) { createDefault(feature, group, {{kTolGroupAngle, angleDefault}}); }
void angleName(Feature& feature, const String& name)
{
    // -1 again: an angle is no position kind and must not be remembered as one.
    setByName(feature, name, {{"TolAngle", kTolGroupAngle, angleDefault, -1}});
}
void angleReapply(Feature& feature, const CountPtr<Tol>& old)
{
    reapply(feature, old, {{kTolTypeAngle, kTolGroupAngle, rebuildAngle}});
}

void distanceCreate(Feature& feature, int32_t group)
{
    createDefault(feature, group, {{kTolGroupDistance, distanceDefault}});
}
void distanceName(Feature& feature, const String& name)
{
    setByName(feature, name, {{"TolWidth", kTolGroupDistance, distanceDefault, -1}});
}
void distanceReapply(Feature& feature, const CountPtr<Tol>& old)
{
    // Both distance types lead to the same rebuilder, which produces the three-value type, so the
    // second row is met only by tolerances that were not made here.
    reapply(feature, old,
            {{kTolTypeBiDir3Distance, kTolGroupDistance, rebuildDistance},
             {kTolTypeBiDir4Distance, kTolGroupDistance, rebuildDistance}});
}

}  // namespace

// The three functions are given in the order create, set by name, reapply. A feature class refers
// to its family by constant, so adding a kind means extending that family's tables, not the class.
const Family kPoints = {pointCreate, pointName, pointReapply};
const Family kLines = {lineCreate, lineName, lineReapply};
const Family kCentreLines = {shapeCreate, shapeName, shapeReapply};
const Family kAngles = {angleCreate, angleName, angleReapply};
const Family kDistances = {distanceCreate, distanceName, distanceReapply};
// Circles and arcs differ only in the size setting used for new tolerances; rebuilding is shared.
const Family kCircles = {roundCreate<circleRadius>, roundName<circleRadius>, roundReapply};
const Family kArcs = {roundCreate<arcRadius>, roundName<arcRadius>, roundReapply};
const Family kSpheres = {sphereCreate, sphereName, sphereReapply};
const Family kCylinders = {cylinderCreate, cylinderName, cylinderReapply};
const Family kPlanes = {planeCreate, noNamedKind, planeReapply};
const Family kCones = {coneCreate, noNamedKind, coneReapply};

double axisValue(Feature& feature, int16_t axis) { return feature.values().getAxisValue(axis, false); }

// Both zones start missing, so the part has an actual and a nominal but no limits yet.
BiDirTol newPart(Feature& feature, int16_t axis, double actual, double nominal)
{
    return BiDirTol(feature.getId(), feature.getType(), axis, actual, nominal, kTolMissing, kTolMissing, 0);
}

// Takes the nominal and both zones from the old part but not its actual, axis or feature id, which
// come from the arguments.
BiDirTol carriedPart(Feature& feature, int16_t axis, double actual, const BiDirTol& old)
{
    return BiDirTol(feature.getId(), feature.getType(), axis, actual, old.storedNom(), old.storedLowerZone(),
                    old.storedUpperZone(), 0);
}

void createDefault(Feature& feature, int32_t group, std::initializer_list<GroupDefault> table)
{
    // The click sounds before the table is searched, so it is heard even when the group has no
    // row.
    playSound(kKeyClick);
    for (const GroupDefault& row : table) {
        if (row.group != group)
            continue;
        CountPtr<Tol> existing = feature.tolerances().getToleranceOfGroup(group);
        // A group that already has a tolerance isn't given a second one; the existing tolerance
        // becomes current with its nominals and zones untouched.
        if (existing.isValid()) {
            feature.tolerances().setCurrent(existing);
            return;
        }
        feature.tolerances().addClearingUndo(row.build(feature));
        return;
    }
}

void setByName(Feature& feature, const String& name, std::initializer_list<NamedKind> table)
{
    CountPtr<Tol> current = feature.tolerances().current();
    // Picking the name that is already current changes nothing, so zones already entered are not
    // lost to a newly built tolerance.
    if (current.isValid() && current->getNameText() == name)
        return;
    // Names are compared as displayed text, so the table keys are looked up through currentText in
    // the same way.
    if (name == currentText("None")) {
        if (current.isValid()) {
            // "None" removes the newest tolerance in the current one's group and makes the newest
            // of those left current, whatever its group. With none left the current tolerance
            // becomes empty.
            feature.tolerances().removeNewestOfGroup(current->getToleranceGroup());
            feature.tolerances().setCurrent(newestTolerance(feature));
        }
        repaintCentrePane();
        return;
    }
    for (const NamedKind& row : table) {
        if (name != currentText(row.key))
            continue;
        // The old tolerance of the group goes before the new one is built and added, so picking
        // true position replaces a bidirectional tolerance instead of standing beside it.
        feature.tolerances().removeNewestOfGroup(row.group);
        CountPtr<Tol> made = row.build(feature);
        if (!made.isValid())
            return;
        feature.tolerances().addClearingUndo(made);
        // Reached only after the new tolerance has been added, so a failed build doesn't alter the
        // remembered kind. Rows with -1 leave it as it was.
        if (row.lastKind >= 0)
            gLastPositionTolKind = row.lastKind;
        return;
    }
}

void reapply(Feature& feature, const CountPtr<Tol>& old, std::initializer_list<Rebuild> table)
{
    if (!old.isValid())
        return;
    for (const Rebuild& row : table) {
        // The table is searched by the old tolerance's type, not its group, because one group can
        // hold several types with different rebuilders. A type without a row leaves the list
        // unchanged.
        if (row.type != old->getToleranceType())
            continue;
        feature.tolerances().removeNewestOfGroup(row.group);
        CountPtr<Tol> made = row.build(feature, *old);
        if (!made.isValid())
            return;
        // Evaluated before it joins the list, so the list receives a tolerance already judged with
        // the fresh actual values.
        made->evaluate();
        feature.tolerances().add(made);
        return;
    }
}

void reapplyTolerances(Feature& feature, const ToleranceList& given)
{
    // The classes rebind while the walk goes on; walk a list of their own.
    ToleranceList copy(given);
    ForwardIterator<ToleranceList, CountPtr<Tol>, ToleranceList::Node> walk(copy);
    CountPtr<Tol> tolerance;
    for (walk.first(); walk.get(tolerance); walk.next())
        feature.reapplyTolerance(tolerance);
    // Rebuilding replaces tolerance objects, so the one that was current may no longer be in the
    // list; this settles it once, after the walk.
    feature.tolerances().keepCurrentInList();
}

int32_t getOverallResult(Feature& feature)
{
    Stack<ToleranceGroup> groups;
    feature.getToleranceGroups(groups);
    // The verdict stays "not evaluated" until some group passes or fails, which is also the answer
    // for a feature without tolerances.
    int32_t verdict = kTolNotEvaluated;
    ToleranceGroup group;
    while (groups.pop(group)) {
        CountPtr<Tol> tolerance = feature.tolerances().getToleranceOfGroup(group);
        const int32_t outcome = tolerance.isValid() ? tolerance->getResult() : kTolNotEvaluated;
        // A failure sticks, because a later pass counts only while nothing has been decided. Pass,
        // fail, pass thus gives fail, and the order of the groups doesn't matter; groups not
        // evaluated are ignored.
        if (outcome == kTolFail)
            verdict = kTolFail;
        else if (outcome == kTolPass && verdict == kTolNotEvaluated)
            verdict = kTolPass;
    }
    return verdict;
}

}  // namespace toleranceBinding
