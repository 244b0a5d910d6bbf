# ZELVANE_SANITIZE=address,undefined or thread: applies to every target of the build.
if(ZELVANE_SANITIZE)
  set(_san_flags -fsanitize=${ZELVANE_SANITIZE} -fno-omit-frame-pointer -g)
  if(ZELVANE_SANITIZE MATCHES "undefined")
    list(APPEND _san_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_san_flags})
  add_link_options(-fsanitize=${ZELVANE_SANITIZE})
endif()
