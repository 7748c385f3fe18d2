// The floor page's argument from its address: floor.html?loop keeps it drawing.
Module['arguments'] = location.search.indexOf('loop') >= 0 ? ['loop'] : [];
