-- The tables of the analysis database. Texts are Latin-1 and compared byte for byte: "B4," must not be found in "Ab4,".

-- One row for each node of a stored tree: a normal form, or the rule sets of one kind.
CREATE TABLE IF NOT EXISTS tbl_containers (
    container_id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
    parent_id    BIGINT UNSIGNED,
    root_id      BIGINT UNSIGNED,
    ancestors    TEXT NOT NULL DEFAULT '',  -- ";12;15;40;", from the root down to the parent
    type         VARCHAR(255) NOT NULL,
    content      LONGTEXT NOT NULL DEFAULT '',
    INDEX (root_id)
) ENGINE = InnoDB, COLLATE = latin1_nopad_bin;

CREATE TABLE IF NOT EXISTS tbl_attributes (
    attribute_id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,  -- keeps a node's attributes in order
    container_id BIGINT UNSIGNED NOT NULL,
    att_key      VARCHAR(64) NOT NULL,
    att_value    TEXT NOT NULL,
    UNIQUE (container_id, att_key),
    INDEX (att_key, att_value(64))
) ENGINE = InnoDB, COLLATE = latin1_nopad_bin;

-- The catalogue, from which a search takes titles and authors. partora only reads it.
CREATE TABLE IF NOT EXISTS tbl_tlvobject (
    tdfid    VARCHAR(255) NOT NULL PRIMARY KEY,  -- the package's object identifier
    title    TEXT,
    authorid BIGINT UNSIGNED
) ENGINE = InnoDB, COLLATE = latin1_nopad_bin;

CREATE TABLE IF NOT EXISTS tbl_author (
    authorid   BIGINT UNSIGNED NOT NULL PRIMARY KEY,
    authorname TEXT
) ENGINE = InnoDB, COLLATE = latin1_nopad_bin;
