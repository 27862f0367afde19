// spelled without its folder
