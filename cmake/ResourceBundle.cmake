# The main window's resource bundle: every file under qml/, the glyph font and the world map,
# each under its path in the source tree (":/qml/main.qml", ":/fonts/KelmarithFont.ttf", ...).
# A QML file dropped into qml/ is part of the bundle at the next configure. The QML and script
# files are compiled when the program is built, so that a start with an empty QML disk cache
# (the first start, a new version) does not compile them before the first frame.
find_package(Qt5QuickCompiler REQUIRED)

function(kelmarith_resource_bundle out_sources)
  file(GLOB_RECURSE qml_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/qml/*.qml ${CMAKE_SOURCE_DIR}/qml/*.js)
  set(entries "")
  foreach(file IN LISTS qml_files ITEMS fonts/KelmarithFont.ttf images/map-world.svg)
    string(APPEND entries "    <file alias=\"${file}\">${CMAKE_SOURCE_DIR}/${file}</file>\n")
  endforeach()
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/kelmarith.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n")
  qtquick_compiler_add_resources(sources ${qrc})
  set(${out_sources} ${sources} PARENT_SCOPE)
endfunction()
