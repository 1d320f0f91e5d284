# The element count of a search layout, made when the game folder is
# assembled: section [elements] of data/demo's layout.cfg holds no
# "elements=" line, and fw_counted_layout writes the layout with
# "elements=" + the number of its [element_N] sections, which must be
# numbered 0, 1, 2 ... without a gap. So a new element needs its section
# alone. Included by AssembleGame.cmake.
function(fw_counted_layout source out)
  file(READ "${source}" text)
  if(text MATCHES "(^|\n)[ \t]*elements[ \t]*=")
    message(FATAL_ERROR "${source}: \"elements=\" is counted when the game folder is assembled; remove the line")
  endif()
  if(NOT text MATCHES "(^|\n)\\[elements\\]\r?\n")
    message(FATAL_ERROR "${source}: no section [elements]")
  endif()
  string(REGEX MATCHALL "(^|\n)\\[element_[0-9]+\\]" sections "${text}")
  list(LENGTH sections count)
  set(expected 0)
  foreach(section ${sections})
    string(REGEX REPLACE ".*\\[element_([0-9]+)\\]" "\\1" number "${section}")
    if(NOT number EQUAL expected)
      message(FATAL_ERROR "${source}: [element_${number}] where [element_${expected}] belongs (the elements are numbered 0, 1, 2 ... in order)")
    endif()
    math(EXPR expected "${expected} + 1")
  endforeach()
  string(REGEX REPLACE "(^|\n)\\[elements\\](\r?\n)" "\\1[elements]\\2elements=${count}\\2" text "${text}")
  file(WRITE "${out}" "${text}")
endfunction()
