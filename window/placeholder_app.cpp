// placeholder until the first app source lands
