# The layering of cmake/layers.txt, enforced by the compiler.
#
# Every layer gets an include root in the build tree, ${CMAKE_BINARY_DIR}/layers/LAYER, that holds
# one small wrapper for each header of the tree under the header's own path, so that includes keep
# their form ("runtime/lang/Object.h"). A wrapper either includes the real header or, for a header
# the layer may not include, stops the compile with the rule it breaks. A header of another layer
# that the layer may include (runtime/bridge/Bridge.h for the host) may itself include what its own
# layer may (runtime/lcdui/Display.h): its wrapper marks the inclusion as passing through, and the
# mark ends with it. The layer's own headers never mark, so host/Host.h including
# runtime/lcdui/Display.h stops the host's compile.
#
# Each library and program of a layer's folder compiles against its layer's root and not against
# the repository root; targets outside the layers (tests, benchmarks, fuzz targets) keep the
# repository root. A new library or program joins the layer of the folder it is defined in.
#
# As a script it writes the roots of another tree (tests/layering does it for a copy):
#   cmake -DVP_TREE=TREE -DVP_OUT=FOLDER -P cmake/Layers.cmake   (the roots go to FOLDER/layers)

if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.25)
    set(PROJECT_SOURCE_DIR ${VP_TREE})
    set(CMAKE_BINARY_DIR ${VP_OUT})
endif()
set(VP_LAYER_TABLE ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set(VP_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)
if(CMAKE_SCRIPT_MODE_FILE)
    set(VP_GLOB_OPTIONS "")
else()
    set(VP_GLOB_OPTIONS CONFIGURE_DEPENDS)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VP_LAYER_TABLE})
endif()

# Reads the table into VP_LAYERS (the names in table order), VP_LAYER_FOLDER_<name> and
# VP_LAYER_MAY_<name> (layer names and header paths).
function(vp_read_layer_table)
    file(STRINGS ${VP_LAYER_TABLE} lines REGEX "^[a-z]")
    set(layers "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "[ \t]+" ";" words "${line}")
        list(POP_FRONT words name folder)
        list(APPEND layers ${name})
        set(VP_LAYER_FOLDER_${name} ${folder} PARENT_SCOPE)
        set(VP_LAYER_MAY_${name} "${words}" PARENT_SCOPE)
    endforeach()
    set(VP_LAYERS ${layers} PARENT_SCOPE)
endfunction()

# The layer of a path relative to the repository root: the one with the longest folder holding
# it, or empty.
function(vp_layer_of path result)
    set(best "")
    set(bestLength 0)
    foreach(layer IN LISTS VP_LAYERS)
        set(folder ${VP_LAYER_FOLDER_${layer}})
        string(LENGTH "${folder}" length)
        string(SUBSTRING "${path}/" 0 ${length} start)
        if(start STREQUAL folder AND length GREATER bestLength)
            set(best ${layer})
            set(bestLength ${length})
        endif()
    endforeach()
    set(${result} "${best}" PARENT_SCOPE)
endfunction()

# Writes the wrapper of `header` (of layer `owner`) into `layer`'s root; a file is rewritten only
# when its text changes, so a new configure run rebuilds nothing.
function(vp_write_wrapper layer header owner)
    set(real ${PROJECT_SOURCE_DIR}/${header})
    set(may ${VP_LAYER_MAY_${layer}})
    if(owner STREQUAL layer)
        set(text "#include \"${real}\"\n")
    elseif(owner IN_LIST may OR header IN_LIST may)
        if(VP_LAYER_MAY_${owner})
            string(CONCAT text "#pragma push_macro(\"VP_LAYER_THROUGH\")\n#undef VP_LAYER_THROUGH\n"
                   "#define VP_LAYER_THROUGH 1\n#include \"${real}\"\n#pragma pop_macro(\"VP_LAYER_THROUGH\")\n")
        else()
            set(text "#include \"${real}\"\n")
        endif()
    else()
        set(text "#ifndef VP_LAYER_THROUGH\n#error \"layering: ${VP_LAYER_FOLDER_${layer}} (layer ${layer}) may not \
include ${header}; cmake/layers.txt lists what each layer may include\"\n#endif\n#include \"${real}\"\n")
    endif()
    file(CONFIGURE OUTPUT ${VP_LAYER_ROOTS}/${layer}/${header} CONTENT "${text}")
endfunction()

function(vp_write_layer_roots)
    set(patterns "")
    foreach(top runtime game host replay tools)
        list(APPEND patterns ${PROJECT_SOURCE_DIR}/${top}/*.h)
    endforeach()
    file(GLOB_RECURSE headers ${VP_GLOB_OPTIONS} RELATIVE ${PROJECT_SOURCE_DIR} ${patterns})
    foreach(header IN LISTS headers)
        vp_layer_of(${header} owner)
        foreach(layer IN LISTS VP_LAYERS)
            vp_write_wrapper(${layer} ${header} "${owner}")
        endforeach()
    endforeach()
endfunction()

# The compiled targets defined in `directory` and below it.
function(vp_targets_below directory result)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        vp_targets_below(${subdirectory} below)
        list(APPEND targets ${below})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

# Gives every target of the tree its include root: its layer's, or the repository root outside
# the layers. Call once, after every folder is added.
function(vp_enforce_layers)
    vp_read_layer_table()
    vp_write_layer_roots()
    vp_targets_below(${PROJECT_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(directory ${target} SOURCE_DIR)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${directory})
        if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
           OR relative MATCHES "^\\.\\.")
            continue()
        endif()
        vp_layer_of("${relative}" layer)
        if(layer)
            target_include_directories(${target} BEFORE PRIVATE ${VP_LAYER_ROOTS}/${layer})
        else()
            target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
        endif()
    endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    vp_read_layer_table()
    vp_write_layer_roots()
endif()
