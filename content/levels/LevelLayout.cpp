/*
 * Turns a level's description into placements in world space. The road is built first, because the
 * steps, the finish line and the objects all take their position and rotation from it. The fields
 * of the kinds laid by the road are filled here, while an object's own fields are copied through
 * unchanged.
 */
#include "content/levels/LevelLayout.h"

#include "content/levels/ObjectKinds.h"

namespace content {

namespace {

ObjectPlacement PlaceStep(const StepLayout& step) {
  ObjectPlacement placement;
  placement.kind = std::string(kStairKind);
  placement.distance = step.distance;
  placement.part = step.part;
  placement.position = step.top;
  placement.rotation = step.rotation;
  // A FieldValue holds whole numbers as double, so the int is cast to pick that alternative;
  // Integer() rounds it back.
  placement.fields.Set("step", static_cast<double>(step.step));
  placement.fields.Set("size", step.size);
  return placement;
}

ObjectPlacement PlaceOn(const RoadLayout& road, std::string kind, float distance, float offset, ObjectFields fields) {
  const RoadPlacement at = road.PlaceOnRoad(distance, offset);
  ObjectPlacement placement;
  placement.kind = std::move(kind);
  // The distance is kept as given, even where PlaceOnRoad clamps it to the road's ends to find the
  // position.
  placement.distance = distance;
  placement.offset = offset;
  placement.part = at.part;
  placement.position = at.position;
  placement.rotation = at.rotation;
  placement.fields = std::move(fields);
  return placement;
}

}  // namespace

LevelLayout LayOutLevel(const LevelDescription& level) {
  LevelLayout layout;
  layout.road = RoadLayout(level.road, level.options.roadWidth);
  for (const StepLayout& step : layout.road.Steps()) layout.steps.push_back(PlaceStep(step));
  ObjectFields finishFields;
  finishFields.Set("width", static_cast<double>(level.options.roadWidth));
  layout.finish = PlaceOn(layout.road, std::string(kFinishKind), level.finish.distance, 0, finishFields);
  for (const ObjectDescription& object : level.objects) {
    layout.objects.push_back(PlaceOn(layout.road, object.kind, object.distance, object.offset, object.fields));
  }
  return layout;
}

}  // namespace content
