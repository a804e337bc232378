# Writes OUT, a C++ source holding every SVG drawing of ICON_DIR as text, so
# that the program carries its images (MyIcons.h reads them). Run by the build
# whenever a drawing changes: cmake -DICON_DIR=... -DOUT=... -P embed.cmake
file(GLOB drawings "${ICON_DIR}/*.svg")
list(SORT drawings)
set(entries "")
foreach(drawing ${drawings})
  get_filename_component(name "${drawing}" NAME_WE)
  file(READ "${drawing}" text)
  string(FIND "${text}" ")svg\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${drawing} contains the end marker of a raw string")
  endif()
  string(APPEND entries "    {\"${name}\", R\"svg(${text})svg\"},\n")
endforeach()
file(WRITE "${OUT}.new" "// Generated from Resources/icons/*.svg by embed.cmake; do not edit.\n"
  "#include \"MyIcons.h\"\n\nconst MyIcons::Drawing MyIcons::kDrawings[] = {\n${entries}};\n"
  "const size_t MyIcons::kDrawingCount = sizeof(MyIcons::kDrawings) / sizeof(MyIcons::kDrawings[0]);\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different "${OUT}.new" "${OUT}")
file(REMOVE "${OUT}.new")
