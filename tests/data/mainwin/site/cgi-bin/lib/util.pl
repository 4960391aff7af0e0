sub util { 1 }
