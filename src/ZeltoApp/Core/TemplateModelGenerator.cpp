#include "ZeltoApp/Core/TemplateModelGenerator.hpp"

#include <QtConcurrent/QtConcurrentRun>

#include "ZeltoApp/Core/LatencyTrace.hpp"
#include "ZeltoGeometry/GeometryError.hpp"
#include "ZeltoGeometry/Solid.hpp"
#include "ZeltoPrintCheck/PrintCheck.hpp"
#include "ZeltoPrintCheck/PrintCheckThresholds.hpp"
#include "ZeltoPrintCheck/SlicingAssumptions.hpp"
#include "ZeltoTemplates/Model/TemplateError.hpp"
#include "ZeltoTemplates/Recipes/RecipeInterpreter.hpp"

namespace zelto {

namespace templateModelGeneratorDetail {

Solid buildSolid(const GenerationRequest& request) {
  if (const Recipe* recipe = request.design.recipe()) return RecipeInterpreter::build(*recipe);
  const Design::Template& design = *request.design.templateDesign();
  return design.descriptor.build(design.values, request.printProfile);
}

// The part's portion at y >= 0, cut flat in the plane y = 0 of its own coordinates, with a margin
// of 1 mm on every other side. A part wholly at y <= -1 mm keeps nothing (the box would have no
// depth), like one whose bounds reach above -1 mm but stay below 0.
Mesh sectionMesh(const Solid& solid, const BoundingBox& bounds) {
  const double depth = bounds.max.y.value + 1;
  if (!(depth > 0)) return Mesh{};
  const Solid box =
      Solid::box(bounds.max.x.value - bounds.min.x.value + 2, depth, bounds.max.z.value - bounds.min.z.value + 2)
          .translated((bounds.min.x.value + bounds.max.x.value) * 0.5, depth * 0.5, bounds.min.z.value - 1);
  return solid.intersection(box).toMesh();
}

GeneratedModel build(const GenerationRequest& request) {
  const Solid solid = buildSolid(request);
  latencyTrace::mark("solid");
  auto mesh = std::make_shared<const Mesh>(solid.toMesh());
  const BoundingBox bounds = solid.boundingBox().value_or(BoundingBox{Vector3D::zero, Vector3D::zero});
  auto render = request.sectioned ? std::make_shared<const RenderMesh>(sectionMesh(solid, bounds))
                                  : std::make_shared<const RenderMesh>(*mesh);
  latencyTrace::mark("render-mesh", QString::number(render->indices.size() / 3));
  GeneratedModel model;
  model.id = QUuid::createUuid();
  model.bounds = bounds;
  model.volume = solid.volume();
  model.triangleCount = mesh->triangles.size();
  model.isManifold = mesh->isClosedManifold();
  model.report = PrintCheck::analyze(*mesh, request.printProfile, PrintCheckThresholds::standard(),
                                     SlicingAssumptions::standard());
  model.mesh = std::move(mesh);
  model.render = std::move(render);
  model.animated = false;
  return model;
}

GenerationError mapped(const TemplateError& error) {
  if (const auto* issues = error.invalidParametersIssues()) return GenerationError::invalidParameters(*issues);
  if (const auto* geometry = error.geometryError()) return GenerationError::geometry(geometry->description());
  return GenerationError::geometry(*error.malformedValuesReason());
}

}  // namespace templateModelGeneratorDetail

GeneratedModel TemplateModelGenerator::generateNow(const GenerationRequest& request) {
  using namespace templateModelGeneratorDetail;
  try {
    return build(request);
  } catch (const RecipeError& error) {
    throw GenerationError::recipe(error);
  } catch (const TemplateError& error) {
    throw mapped(error);
  } catch (const GeometryError& error) {
    throw GenerationError::geometry(error.description());
  } catch (const GenerationError&) {
    throw;
  } catch (const std::exception& error) {
    // Nothing but the three error types crosses the future: anything else (an allocation
    // failure, a library's own exception) reads as a geometry failure with its text.
    throw GenerationError::geometry(error.what());
  } catch (...) {
    throw GenerationError::geometry("Erreur inconnue du noyau géométrique.");
  }
}

QFuture<GeneratedModel> TemplateModelGenerator::generate(const GenerationRequest& request) const {
  return QtConcurrent::run([request] { return generateNow(request); });
}

}  // namespace zelto
