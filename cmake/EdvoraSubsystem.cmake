# edvora_subsystem(<name> [DEPENDS <subsystems...>])
#
# Every subsystem folder under src/ has the same shape:
#   logic/  rules, queries and text layouts; Qt Core and Sql only, tested
#           without widgets        -> library edvora_<name>
#   ui/     its screens, kept thin -> library edvora_<name>_ui
# Sources are collected from the folders, so adding a file needs no edit here.
function(edvora_subsystem name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE logic_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/logic/*.cpp)
    file(GLOB_RECURSE ui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
    file(GLOB_RECURSE ui_forms CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
    set(logic_deps edvora_data)
    set(ui_deps edvora_widgets edvora_${name})
    foreach(dep IN LISTS ARG_DEPENDS)
        list(APPEND logic_deps edvora_${dep})
        list(APPEND ui_deps edvora_${dep}_ui)
    endforeach()

    if(NOT logic_sources)
        set(logic_sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(edvora_${name} STATIC ${logic_sources})
    target_include_directories(edvora_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(edvora_${name} PUBLIC ${logic_deps})

    if(NOT ui_sources)
        set(ui_sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(edvora_${name}_ui STATIC ${ui_sources} ${ui_forms})
    target_link_libraries(edvora_${name}_ui PUBLIC ${ui_deps} Qt6::Widgets Qt6::PrintSupport)
endfunction()
