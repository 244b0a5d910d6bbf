# Shared warning set for our own targets: zelvane_warnings(target)
function(zelvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()
