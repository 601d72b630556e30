// placeholder until the first core lands
