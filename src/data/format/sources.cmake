# Formatting services: fixed-width text, amounts and days in words, month range.
target_sources(edvora_data PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TextFormat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TMyDate.cpp
)
