// a higher layer
