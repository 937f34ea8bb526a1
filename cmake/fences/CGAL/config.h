// Every CGAL header starts by including this one. Only the mesh library adapter
// (src/ZeltoGeometry/MeshLibrary/) may use CGAL: add a zb_* function there instead.
#error "CGAL is used only inside ZeltoMeshLibrary (src/ZeltoGeometry/MeshLibrary/)."
