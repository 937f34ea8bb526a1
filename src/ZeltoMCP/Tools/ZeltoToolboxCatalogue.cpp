// The published side of the toolbox: the usage guide, the tool list and the schemas.

#include <string>
#include <utility>

#include "ZeltoGeometry/MetricSize.hpp"
#include "ZeltoMCP/Tools/ZeltoToolbox.hpp"
#include "ZeltoTemplates/Recipes/RecipeOperation.hpp"

namespace zelto {

const std::string_view ZeltoToolbox::instructions =
    "Zelto builds printable utility parts (storage bins, boxes, spacers, plates…) for 3D printing. "
    "Never describe or invent geometry: pick a catalogue template and set its parameters, or, only "
    "when no template fits, compose a recipe of simple shapes and operations. All lengths are "
    "millimetres. Typical flow: list_templates, describe_template, then create_part; read the "
    "printability findings in the result and adjust. Use lookup_reference for screw clearance and "
    "insert holes instead of guessing. get_open_part returns the part open in Zelto when the user "
    "allowed it. import_profile turns an SVG or DXF outline into an extruded or revolved part, read "
    "by Zelto's strict deterministic reader.";

namespace {

// The published description of each tool, in the order of toolNames.
constexpr std::array<std::string_view, 7> toolDescriptions{
    // list_templates
    "List Zelto's parametric templates: id, name, family, summary and examples.",
    // describe_template
    "Describe a template's parameters: key, type, unit, range, step, default, options, and examples.",
    // create_part
    "Validate parameters, build the part with Zelto's deterministic engine, check printability, "
    "save a .zelto document and open it in Zelto. Missing parameters keep their defaults; "
    "out-of-range values are rejected with the allowed range.",
    // create_recipe
    "Build a part outside the catalogue from a recipe: an ordered list of steps; each step creates "
    "a primitive or transforms earlier steps listed in inputs (0-based). The last step is the "
    "result; every other step must be used exactly once. Primitives sit on the bed (z = 0) centred "
    "on the Z axis. Fields per operation — box: width, depth, height; cylinder, cone: radius, "
    "height; sphere: radius; tube: radius, innerRadius, height; hexPrism: width (across flats), "
    "height; outline: points (flat list x0, y0, x1, y1… in mm, 3 to 256 vertices, no "
    "self-intersection), height; union, difference (first minus the others), intersection: 2 to 6 "
    "inputs; translate: x, y, z (mm); rotate: x, y, z (degrees); hole: radius, x, y (vertical "
    "through hole); chamfer, fillet: radius (top edges); shell: thickness (open top); "
    "linearPattern: count, x, y, z spacing; circularPattern: count, x, y centre; engrave: text (32 "
    "characters max), height (text size), thickness (depth, default 0.6); extrude: profile, height "
    "(extruded along Z, profile in the XY plane); revolve: profile, angle (degrees, 0.1 to 360), "
    "turned around the profile's Y axis, x being the distance to the axis and y the height. A "
    "profile is {contours: [[{x, y}, …], …]}: closed outlines without repeating the first point, "
    "holes inside outer contours, at most 8 contours of 256 points. Lengths 0.1 to 300 mm, "
    "positions -300 to 300 mm, at most 32 steps.",
    // get_open_part
    "Return the part open in Zelto (template and parameters, or recipe) when the user has allowed "
    "Claude to read it in Zelto's settings.",
    // lookup_reference
    "Sourced reference dimensions for metric screws: clearance holes (ISO 273), heat-set insert "
    "holes, coarse pitch (ISO 261).",
    // import_profile
    "Read an SVG or ASCII DXF outline with Zelto's strict deterministic reader, then extrude it "
    "along Z or revolve it around its Y axis, check printability, save a .zelto document and open "
    "it in Zelto. Pass the file content as text (1 MB at most), not a path. SVG: path (M L H V C S "
    "Q T A Z), rect, circle, ellipse, line, polygon, polyline and transform; units from width and "
    "height over viewBox (mm, cm, in, px at 96 per inch). DXF: LINE, ARC, CIRCLE, LWPOLYLINE with "
    "bulges, POLYLINE; unit from $INSUNITS. Every outline must be closed (ends joined within 0.01 "
    "mm) and must not cross another; splines, blocks, dimensions and binary DXF are rejected. An "
    "extruded outline is centred on the Z axis; a revolved one keeps the file's x = 0 as its axis "
    "and sits on the bed.",
};

JSON typed(std::string_view type) { return JSON::Object{{"type", type}}; }

JSON typed(std::string_view type, std::string_view description) {
  return JSON::Object{{"type", type}, {"description", description}};
}

JSON enumerated(JSON::Array cases) { return JSON::Object{{"type", "string"}, {"enum", std::move(cases)}}; }

JSON enumerated(JSON::Array cases, std::string_view description) {
  return JSON::Object{{"type", "string"}, {"enum", std::move(cases)}, {"description", description}};
}

JSON::Array texts(std::initializer_list<std::string_view> cases) { return JSON::Array(cases.begin(), cases.end()); }

// The properties of the three tools that create a document.
JSON::Object documentProperties() {
  return JSON::Object{
      {"title", typed("string", "Short name of the part.")},
      {"open_in_zelto", typed("boolean", "Open the created document in Zelto (default true).")},
      {"export",
       enumerated(texts({"none", "3mf", "stl"}), "Also write a mesh file next to the document (default none).")},
  };
}

JSON::Object withDocumentProperties(JSON::Object properties) {
  properties.merge(documentProperties());
  return properties;
}

JSON tool(std::size_t index, JSON::Object properties, std::initializer_list<std::string_view> required, bool readOnly) {
  return JSON::Object{
      {"name", ZeltoToolbox::toolNames[index]},
      {"description", toolDescriptions[index]},
      {"inputSchema", JSON::Object{{"type", "object"},
                                   {"properties", std::move(properties)},
                                   {"required", texts(required)},
                                   {"additionalProperties", false}}},
      {"annotations", JSON::Object{{"readOnlyHint", readOnly}, {"destructiveHint", false}, {"openWorldHint", false}}},
  };
}

JSON::Array metricSizeNames() {
  JSON::Array names;
  for (const MetricSize size : allMetricSizes) {
    names.emplace_back(rawValue(size));
  }
  return names;
}

JSON recipeStepSchema() {
  JSON::Array operations;
  for (const RecipeOperation operation : allRecipeOperations) {
    operations.emplace_back(rawValue(operation));
  }
  JSON::Object properties{
      {"operation", enumerated(std::move(operations))},
      {"inputs", JSON::Object{{"type", "array"}, {"items", typed("integer")}}},
      {"count", typed("integer")},
      {"text", typed("string")},
      {"points",
       JSON::Object{
           {"type", "array"}, {"items", typed("number")}, {"description", "outline only: x0, y0, x1, y1… in mm"}}},
      {"angle", typed("number", "degrees, for revolve")},
      {"profile", ZeltoToolbox::profileSchema()},
  };
  for (const char* length : {"width", "depth", "height", "radius", "innerRadius", "thickness"}) {
    properties.emplace(length, typed("number", "mm"));
  }
  for (const char* position : {"x", "y", "z"}) {
    properties.emplace(position, typed("number", "mm, or degrees for rotate"));
  }
  return JSON::Object{{"type", "object"}, {"required", texts({"operation"})}, {"properties", std::move(properties)}};
}

}  // namespace

JSON ZeltoToolbox::profileSchema() {
  const JSON point = JSON::Object{{"type", "object"},
                                  {"required", texts({"x", "y"})},
                                  {"properties", JSON::Object{{"x", typed("number")}, {"y", typed("number")}}}};
  const JSON contour = JSON::Object{{"type", "array"}, {"minItems", 3}, {"maxItems", 256}, {"items", point}};
  const JSON contours = JSON::Object{{"type", "array"}, {"minItems", 1}, {"maxItems", 8}, {"items", contour}};
  return JSON::Object{
      {"type", "object"}, {"required", texts({"contours"})}, {"properties", JSON::Object{{"contours", contours}}}};
}

JSON ZeltoToolbox::recipeSchema() {
  return JSON::Object{
      {"type", "object"},
      {"required", texts({"title", "steps"})},
      {"properties", JSON::Object{{"title", typed("string")},
                                  {"steps", JSON::Object{{"type", "array"}, {"items", recipeStepSchema()}}}}},
  };
}

JSON ZeltoToolbox::tools() const {
  JSON::Array identifiers;
  identifiers.reserve(templates_.size());
  for (const TemplateDescriptor& descriptor : templates_) {
    identifiers.emplace_back(descriptor.id().rawValue);
  }
  const JSON templateID = enumerated(identifiers);
  return JSON::Array{
      tool(0, {}, {}, true),
      tool(1, {{"template_id", templateID}}, {"template_id"}, true),
      tool(2,
           withDocumentProperties(
               {{"template_id", templateID},
                {"parameters",
                 typed("object",
                       "Parameter values by key: numbers in mm or degrees, integers, booleans, option ids.")}}),
           {"template_id", "parameters"}, false),
      tool(3, withDocumentProperties({{"recipe", recipeSchema()}}), {"recipe"}, false),
      tool(4, {}, {}, true),
      tool(5,
           {{"table", enumerated(texts({"clearanceHole", "heatSetInsertHole", "coarsePitch"}))},
            {"size", enumerated(metricSizeNames())}},
           {"table", "size"}, true),
      tool(6,
           withDocumentProperties({
               {"content", typed("string", "Full SVG or ASCII DXF text, 1 MB at most.")},
               {"format", enumerated(texts({"svg", "dxf"}), "Detected from the content when omitted.")},
               {"unit", enumerated(texts({"mm", "cm", "in"}), "Unit of a DXF without $INSUNITS; ignored otherwise.")},
               {"operation", enumerated(texts({"extrude", "revolve"}), "Default extrude.")},
               {"height", typed("number", "Extrusion height in mm, 0.1 to 300 (extrude).")},
               {"angle", typed("number", "Revolution angle in degrees, 0.1 to 360, default 360 (revolve).")},
           }),
           {"content"}, false),
  };
}

}  // namespace zelto
